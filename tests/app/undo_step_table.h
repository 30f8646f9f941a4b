#pragma once

// The table of undoable commands: each row is one user command on a small database,
// run by UndoStepTest.EachRowUndoesAndRedoesToTheSavedBytes (undo_step_table_test.cpp).
// A row is one UndoRow entry; rows of other features go into a file of their own with
//
//   const UndoRow kMyRows[] = {{.name = "...", ...}};
//   INSTANTIATE_TEST_SUITE_P(MyFeature, UndoStepTest, ::testing::ValuesIn(kMyRows), UndoRowName);
//
// For every row: the database is loaded and saved (bytes A), the command runs once
// (it asks its questions then), is saved (bytes B), undone and saved (A again), redone
// and saved (B again); the modified mark follows the saved point and the note the
// step concerns is selected after each replay. No replay may ask anything.

#include "app/workspace.h"
#include "storage/notes_format.h"
#include "storage/pdb_file.h"
#include "support/notes_builder.h"
#include "support/test_support.h"
#include "tree/edit_history.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace brenmoor::test {

class UndoStepTest;

struct UndoRow {
    const char* name;     // the test's name: letters, digits and underscores
    const char* stepName; // what the Edit menu names it: "&Undo " + stepName
    const char* select;   // the title of the note selected before the command (null: none)
    std::function<void(UndoStepTest&)> run;
    // The titles of the notes selected after undo and after redo (null: not checked).
    const char* undoSelects = nullptr;
    const char* redoSelects = nullptr;
    int questions = 0; // the messages the command shows, once
    // The database; empty: UndoFixture::DefaultNotes().
    std::vector<NoteSpec> notes = {};
    QByteArray appInfo = {}; // empty: UndoFixture::DefaultAppInfo()
    // Runs after loading, before the first save (hide private notes, write files).
    std::function<void(UndoStepTest&)> prepare = {};
};

// A database file as readable lines: the header's counters, then each record in file
// order with its unique id, attributes, flags, depth, title and text.
inline std::string DescribeDatabase(const QByteArray& bytes)
{
    auto pdb = OpenPdbFromBytes(bytes, QStringLiteral("/described.pdb"));
    if (!pdb)
        return "(not a database)";
    QByteArray out = "records " + QByteArray::number(pdb->entryCount) + " seed " +
                     QByteArray::number(pdb->uniqueIdSeed) + " appInfo " + pdb->appInfo.toHex().left(80) +
                     "\n";
    for (int index = 0; index < pdb->entryCount; ++index) {
        RecordView view;
        if (PeekPdbRecord(*pdb, index, view) != 0)
            continue;
        const DecodedRecord record = DecodeRecord(view.data, view.size);
        out += QByteArray::number(view.uniqueId) + " a" + QByteArray::number(view.flags | view.category, 16) +
               " f" + QByteArray::number(record.flags, 16) + " d" + QByteArray::number(record.depth) + " " +
               record.title + "|" + record.text.left(40).replace("\r\n", "/") +
               (record.isPicture ? " pic" + QByteArray::number(qHash(record.pictureData)) : QByteArray()) +
               "\n";
    }
    return out.toStdString();
}

// The two files are the same bytes; a difference is shown from the first record that
// differs.
inline void ExpectSameFile(const QByteArray& actual, const QByteArray& expected, const char* what)
{
    if (actual == expected)
        return;
    const QList<QByteArray> got = QByteArray::fromStdString(DescribeDatabase(actual)).split('\n');
    const QList<QByteArray> wanted = QByteArray::fromStdString(DescribeDatabase(expected)).split('\n');
    qsizetype first = 0;
    while (first < got.size() && first < wanted.size() && got[first] == wanted[first])
        ++first;
    const auto lines = [first](const QList<QByteArray>& all) {
        std::string text;
        for (qsizetype at = std::max<qsizetype>(1, first - 2); at < std::min(all.size(), first + 6); ++at)
            text += (at == first ? "> " : "  ") + all[at].toStdString() + "\n";
        return text;
    };
    ADD_FAILURE() << what << ": the files differ from line " << first << "\n"
                  << got.value(0).toStdString() << " (actual)\n"
                  << lines(got) << wanted.value(0).toStdString() << " (expected)\n"
                  << lines(wanted);
}

inline std::string UndoRowName(const ::testing::TestParamInfo<UndoRow>& info)
{
    return info.param.name;
}

inline void PrintTo(const UndoRow& row, std::ostream* out)
{
    *out << row.name;
}

// A workspace on scripted ports with a folder for the files the commands read and
// the saves write.
class UndoFixture : public ::testing::Test {
public:
    // A+ (A1 private, A2 read-only), B (B1), C, and the picture note P; categories
    // Business (A) and Personal (B).
    static std::vector<NoteSpec> DefaultNotes();
    // Unfiled, Business, Personal and Travel.
    static QByteArray DefaultAppInfo();

    WorkspaceFixture fx;
    Workspace& ws = fx.workspace;
    QTemporaryDir dir;

    ScriptedUi& ui() { return fx.ui; }
    EditHistory& history() { return ws.document().history(); }
    NoteTree& tree() { return ws.document().visibleTree(); }

    // The visible note titled title, selected; null when there is none.
    TreeItem* select(const QByteArray& title)
    {
        TreeItem* item = fx.find(tree(), title);
        if (item)
            tree().selectItem(item);
        return item;
    }
    TreeItem* find(const QByteArray& title) { return fx.find(tree(), title); }
    QByteArray selectedTitle() const
    {
        const TreeItem* item = ws.document().visibleTree().selectedItem();
        return item ? ws.document().recordOf(ws.document().visibleTree(), item).title
                    : QByteArrayLiteral("(none)");
    }
    // The bytes a save would write now, without saving.
    QByteArray bytes()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(ws.WriteDatabaseTo(buffer, ws.document().path()));
        return buffer.data();
    }
    // Saves the database to its file in dir and returns the file's bytes.
    QByteArray save()
    {
        const QString path = dir.filePath(QStringLiteral("notes.pdb"));
        EXPECT_TRUE(ws.SaveDatabase(path));
        return readFile(path);
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

class UndoStepTest : public UndoFixture, public ::testing::WithParamInterface<UndoRow> {};

} // namespace brenmoor::test
