#pragma once

// One fuzz input for the whole load path, as the program opens a file: open the bytes
// as a database, load them into a Workspace (records, categories, distribution, the
// first note shown), show every note in the pane, save to memory, load that again and
// compare the outline, and save once more: a file the program wrote must come back
// byte for byte. Shared by the libFuzzer target and the test that replays the corpus.

#include "app/workspace.h"
#include "pictures/picture_codec.h"
#include "storage/pdb_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace brenmoor::fuzz {

// Ports with nobody behind them: every question gets its first answer, the settings
// are those of a first start.
class QuietUi final : public Ui {
public:
    Answer message(const QString&, const QString&, Icon, Buttons buttons) override
    {
        ++messages;
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    void beep() override {}
    std::optional<QString> chooseOpenFile(const FileChoice&) override { return std::nullopt; }
    std::optional<QString> chooseSaveFile(const FileChoice&) override { return std::nullopt; }
    int messages = 0;
};

class FirstStartProfile final : public Profile {
public:
    QString readString(const QString&, const QString&, const QString& fallback) const override
    {
        return fallback;
    }
    void writeString(const QString&, const QString&, const QString&) override {}
    int readInt(const QString&, const QString&, int fallback) const override { return fallback; }
    void writeInt(const QString&, const QString&, int) override {}
};

struct LoadedDatabase {
    QuietUi ui;
    FirstStartProfile profile;
    NullProgress progress;
    Workspace workspace{ui, profile, progress};
};

// Loads bytes as the program loads an opened file; null when the container refuses
// them (with a diagnostic, else *ok is cleared).
inline std::unique_ptr<LoadedDatabase> LoadForFuzzing(const QByteArray& bytes, bool* ok)
{
    QString diagnostic;
    std::unique_ptr<PdbFile> pdb = OpenPdbFromBytes(bytes, QStringLiteral("fuzz.pdb"), &diagnostic);
    if (!pdb) {
        *ok = diagnostic.startsWith(QStringLiteral("fuzz.pdb: ")); // every refusal says why
        return nullptr;
    }
    auto loaded = std::make_unique<LoadedDatabase>();
    NotesDocument& document = loaded->workspace.document();
    document.database().reset(std::move(pdb));
    document.setPath(QStringLiteral("fuzz.pdb"));
    loaded->workspace.LoadCurrentDatabase();
    return loaded;
}

// Everything of the notes a save must keep, one line per note of the visible tree.
// Carriage returns are left out: the file holds line feeds alone, so a stray
// carriage return in a record is one the save does not write.
inline QStringList FuzzOutline(const Workspace& workspace)
{
    const auto withoutCarriageReturns = [](QByteArray text) {
        return QString::fromLatin1(text.replace('\r', QByteArray()).toHex());
    };
    QStringList lines;
    const NotesDocument& document = workspace.document();
    document.visibleTree().forEach([&](TreeItem* item) {
        const NoteRecord& note = document.mainStore().at(item->data());
        lines << QStringLiteral("%1|%2|%3|%4 %5 %6 %7|%8x%9 %10|%11")
                     .arg(NoteTree::depth(item))
                     .arg(withoutCarriageReturns(note.title), withoutCarriageReturns(note.text()))
                     .arg(note.isPrivate)
                     .arg(note.isReadOnly)
                     .arg(note.category)
                     .arg(note.isPicture)
                     .arg(note.pictureWidth)
                     .arg(note.pictureHeight)
                     .arg(QString::fromLatin1(note.pictureData.toHex()))
                     .arg(item->isExpanded());
        return true;
    });
    return lines;
}

// Shows every note of the visible tree in the pane; false when the pane holds more
// than the largest picture, or a picture that does not match its shown size.
inline bool ShowEveryNote(Workspace& workspace)
{
    bool ok = true;
    NoteTree& tree = workspace.document().visibleTree();
    tree.forEach([&](TreeItem* item) {
        tree.selectItem(item);
        const NotePane& pane = workspace.pane;
        if (pane.state == NotePane::State::Picture) {
            ok = ok && pane.pictureWidth <= kMaxPictureWidth && pane.pictureHeight <= kMaxPictureHeight &&
                 (pane.pictureBits.isEmpty() ||
                  pane.pictureBits.size() ==
                      qsizetype(PictureRowBytes(pane.pictureWidth)) * pane.pictureHeight);
        }
        return ok;
    });
    return ok;
}

// The save to memory; empty when the save refused (and said so).
inline QByteArray SaveToMemory(Workspace& workspace, bool* ok)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    auto& ui = static_cast<QuietUi&>(workspace.ui());
    const int before = ui.messages;
    if (workspace.WriteDatabaseTo(out, QStringLiteral("fuzz.pdb")))
        return out.data();
    *ok = ui.messages == before + 1; // a refusal is told, once
    return {};
}

// Returns false when an invariant does not hold (the fuzzer aborts on it).
inline bool FuzzOneLoad(const QByteArray& bytes)
{
    bool ok = true;
    std::unique_ptr<LoadedDatabase> first = LoadForFuzzing(bytes, &ok);
    if (!first)
        return ok;
    if (!ShowEveryNote(first->workspace))
        return false;
    const QStringList outline = FuzzOutline(first->workspace);
    const QByteArray saved = SaveToMemory(first->workspace, &ok);
    if (saved.isEmpty())
        return ok;
    // The save leaves the notes and their tree as they were.
    if (FuzzOutline(first->workspace) != outline)
        return false;

    std::unique_ptr<LoadedDatabase> second = LoadForFuzzing(saved, &ok);
    if (!second || FuzzOutline(second->workspace) != outline)
        return false;
    return SaveToMemory(second->workspace, &ok) == saved;
}

} // namespace brenmoor::fuzz
