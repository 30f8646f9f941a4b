#pragma once

// Builds notes databases in memory for tests, with the real container and record
// codec: a list of notes in file order, each with its depth byte, flags byte, record
// attributes, title and text (or picture). Header-only so that every test program can
// use it without further build set-up.

#include "app/workspace.h"
#include "storage/notes_format.h"
#include "storage/pdb_file.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QByteArray>

#include <vector>

namespace brenmoor::test {

struct NoteSpec {
    NoteSpec() = default;
    NoteSpec(int depth_, quint8 flags_, quint8 attributes_, QByteArray title_, QByteArray text_ = {},
             qint32 pictureWidth_ = 0, qint32 pictureHeight_ = 0, QByteArray pictureData_ = {})
        : depth(depth_), flags(flags_), attributes(attributes_), title(std::move(title_)),
          text(std::move(text_)), pictureWidth(pictureWidth_), pictureHeight(pictureHeight_),
          pictureData(std::move(pictureData_))
    {
    }

    int depth = 0;         // stored as a signed byte, so -1 or 25 can be written
    quint8 flags = 0;      // kFlagExpanded, kFlagPicture, kFlagReadOnly ...
    quint8 attributes = 0; // kAttrPrivate | category
    QByteArray title;
    QByteArray text;         // as a NoteRecord holds it: "\r\n" line breaks, starting with one
    qint32 pictureWidth = 0; // picture notes (flags with kFlagPicture)
    qint32 pictureHeight = 0;
    QByteArray pictureData;
};

// The application information of a new database (categories Unfiled, Business, Personal).
inline QByteArray TemplateAppInfo()
{
    return EmptyDatabaseTemplate().mid(80);
}

// An application information block whose named slots are given (others free).
inline QByteArray AppInfoWithCategories(const std::vector<std::pair<int, QByteArray>>& names)
{
    QByteArray block = TemplateAppInfo();
    for (int slot = 0; slot < 16; ++slot)
        block.replace(2 + slot * 16, 16, QByteArray(16, '\0'));
    for (const auto& [slot, name] : names)
        block.replace(2 + slot * 16, int(qMin<qsizetype>(16, name.size())), name.left(16));
    return block;
}

inline QByteArray EncodeSpec(const NoteSpec& form)
{
    NoteRecord note;
    note.inUse = 1;
    note.title = form.title;
    note.isPicture = (form.flags & kFlagPicture) ? 1 : 0;
    note.isReadOnly = (form.flags & kFlagReadOnly) ? 1 : 0;
    note.isPrivate = (form.attributes & kAttrPrivate) ? 1 : 0;
    note.category = form.attributes & 0x0F;
    if (note.isPicture == 1) {
        note.pictureWidth = form.pictureWidth;
        note.pictureHeight = form.pictureHeight;
        note.pictureData = form.pictureData;
    } else {
        note.setText(form.text);
    }
    QByteArray record = EncodeRecord(note, form.flags, qBound(0, form.depth, 19));
    record[0] = char(form.flags);
    record[1] = char(qint8(form.depth));
    return record;
}

// A whole database file image: header, record list, app info, records.
inline QByteArray BuildRawDatabase(const std::vector<QByteArray>& records,
                                   const std::vector<quint8>& attributes, const QByteArray& appInfo)
{
    PdbFile pdb;
    pdb.writing = true;
    qstrncpy(pdb.info.name, kNewDatabaseName, sizeof pdb.info.name);
    pdb.info.type = quint32('C') << 24 | quint32('V') << 16 | quint32('D') << 8 | quint32('2');
    pdb.info.creator = quint32('C') << 24 | quint32('V') << 16 | quint32('A') << 8 | quint32('1');
    pdb.appInfo = appInfo;
    pdb.entryCount = int(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        PdbEntry entry;
        entry.size = int(records[i].size());
        entry.attributes = i < attributes.size() ? attributes[i] : 0;
        pdb.entries.push_back(entry);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (WritePdbHeader(pdb, buffer) != 0)
        return {};
    for (const QByteArray& record : records)
        buffer.write(record);
    return buffer.data();
}

inline QByteArray BuildNotesDatabase(const std::vector<NoteSpec>& notes,
                                     const QByteArray& appInfo = TemplateAppInfo())
{
    std::vector<QByteArray> records;
    std::vector<quint8> attributes;
    for (const NoteSpec& form : notes) {
        records.push_back(EncodeSpec(form));
        attributes.push_back(form.attributes);
    }
    return BuildRawDatabase(records, attributes, appInfo);
}

// Makes the bytes the open database of the workspace and runs the program's load
// sequence on them. Returns false when the container refuses the bytes.
inline bool LoadBytes(Workspace& workspace, const QByteArray& bytes, const QString& path = "/notes/test.pdb")
{
    auto pdb = OpenPdbFromBytes(bytes, path);
    if (!pdb)
        return false;
    workspace.document().database().reset(std::move(pdb));
    workspace.document().setPath(path);
    workspace.LoadCurrentDatabase();
    return true;
}

// A workspace on scripted ports.
struct WorkspaceFixture {
    ScriptedUi ui;
    MemoryProfile profile;
    RecordingProgress progress;
    Workspace workspace{ui, profile, progress};

    bool load(const std::vector<NoteSpec>& notes, const QByteArray& appInfo = TemplateAppInfo())
    {
        return LoadBytes(workspace, BuildNotesDatabase(notes, appInfo));
    }
    // The first item of tree whose title is title, or null.
    TreeItem* find(const NoteTree& tree, const QByteArray& title) const { return findByTitle(tree, title); }
    const NoteRecord& record(const TreeItem* item) const
    {
        return workspace.document().mainStore().at(item->data());
    }
};

// A tree as text: titles in order, an expanded item marked "+", children in
// parentheses: "A+(A1,A2),B".
inline QByteArray Outline(const NoteTree& tree, const TreeItem* parent = nullptr)
{
    QByteArray text;
    for (int row = 0; row < tree.childCount(parent); ++row) {
        const TreeItem* item = tree.childAt(parent, row);
        if (row > 0)
            text += ',';
        text += item->text();
        if (item->isExpanded())
            text += '+';
        if (item->hasChildren())
            text += '(' + Outline(tree, item) + ')';
    }
    return text;
}

} // namespace brenmoor::test
