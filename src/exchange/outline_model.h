#pragma once

// The outline that every outliner format is written from and read into: notes as a
// tree, their text in the handheld's Windows-1252 bytes. A body holds the lines below
// the title line, separated by "\r\n" as a note's text holds them, without the line
// break that ends the title.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace brenmoor {

struct OutlineNode {
    QByteArray title;
    QByteArray body;
    bool isPicture = false;
    int pictureWidth = 0;
    int pictureHeight = 0;
    QByteArray pictureData; // packed, as a NoteRecord holds it
    // The PNG file of a picture, by name: beside the exported file on export, the
    // url of a picture outline on import (resolved by the import).
    QString pictureFile;
    std::vector<OutlineNode> children;

    bool operator==(const OutlineNode&) const = default;
};

struct Outline {
    std::vector<OutlineNode> notes; // the top level
    bool operator==(const Outline&) const = default;
};

// What the exported file says about where it comes from.
struct OutlineHead {
    QString title;         // the database's name
    QDateTime created;     // when the export ran
    bool showTitle = true; // Markdown: the name as a first paragraph
};

// Visits every node depth-first (a node, then its children, then its next sibling)
// without recursion, with its level (1 for the top level).
void ForEachOutlineNode(const Outline& outline,
                        const std::function<void(const OutlineNode&, int level)>& visit);
void ForEachOutlineNode(Outline& outline, const std::function<void(OutlineNode&, int level)>& visit);

// Notes in the outline, all levels.
int OutlineNoteCount(const Outline& outline);
// Levels of the outline: 0 when empty, 1 for top-level notes only.
int OutlineDepth(const Outline& outline);

// A note's text (empty, or "\r\n" followed by its lines) as an outline body, and back.
QByteArray BodyFromNoteText(const QByteArray& text);
QByteArray NoteTextFromBody(const QByteArray& body);

// The body's lines for writers of other formats: "\r\n" (or a lone "\r") read as a
// line break, joined with "\n".
QByteArray BodyWithLineFeeds(const QByteArray& body);

} // namespace brenmoor
