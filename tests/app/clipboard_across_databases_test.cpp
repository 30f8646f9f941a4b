// The TreeClipboard's notes outlive the database they were copied from: opening
// another one lets the previous file's image go, and a paste there gives the notes as
// they were copied.

#include "app/workspace.h"
#include "storage/sample_database.h"
#include "support/test_support.h"
#include "tree/tree_clipboard.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

class ClipboardAcrossDatabasesTest : public ::testing::Test {
protected:
    test::ScriptedUi ui;
    test::MemoryProfile profile;
    test::RecordingProgress progress;
    Workspace ws{ui, profile, progress};
    TreeClipboard clipboard{ws, [this] { ws.RefreshTree(); }};
    QTemporaryDir dir;

    void open(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(test::writeFile(path, bytes));
        ASSERT_EQ(ws.document().database().OpenCurrentDatabase(path), 1);
        ws.document().setPath(path);
        ws.LoadCurrentDatabase();
    }
    NoteTree& tree() { return ws.document().visibleTree(); }
    // Everything of a branch's notes a paste keeps, in pre-order (the category follows
    // the place).
    QStringList branch(const TreeItem* top, int depth = 0)
    {
        const NoteRecord& note = ws.document().mainStore().at(top->data());
        QStringList lines{QStringLiteral("%1|%2|%3|%4|%5|%6x%7|%8")
                              .arg(depth)
                              .arg(QString::fromLatin1(note.title), QString::fromLatin1(note.text()))
                              .arg(note.isPrivate)
                              .arg(note.isReadOnly)
                              .arg(note.pictureWidth)
                              .arg(note.pictureHeight)
                              .arg(QString::fromLatin1(note.pictureData.toHex()))};
        for (int row = 0; row < top->childCount(); ++row)
            lines += branch(top->child(row), depth + 1);
        return lines;
    }
};

TEST_F(ClipboardAcrossDatabasesTest, AnotherDatabaseLetsThePreviousImageGoAndPastesTheSameNotes)
{
    open("first.pdb", DemoDatabase());
    const int branches = tree().topLevelCount();
    ASSERT_GE(branches, 2);
    for (int row = 0; row < branches; ++row) {
        SCOPED_TRACE(testing::Message() << "branch " << row);
        open("first.pdb", DemoDatabase());
        // The file's image, shared by every note's title and text.
        QByteArray image = ws.document().database().get()->image;
        ASSERT_FALSE(image.isDetached());
        tree().selectItem(tree().topLevelItem(row));
        clipboard.CopyBranch();
        const QStringList copied = branch(tree().topLevelItem(row));

        open("second.pdb", GenerateDatabase(12, 5));
        // The clipboard's notes (titles, texts, items) no longer refer to the first file.
        EXPECT_TRUE(image.isDetached());
        image = QByteArray();

        const int tops = tree().topLevelCount();
        const QStringList before = branch(tree().topLevelItem(0));
        tree().selectItem(tree().topLevelItem(0));
        clipboard.PasteAsSuper();
        ASSERT_EQ(tree().topLevelCount(), tops + 1);
        EXPECT_EQ(branch(tree().topLevelItem(tops)), copied);
        EXPECT_EQ(branch(tree().topLevelItem(0)), before);

        // Saved and read again, the pasted notes are what was copied.
        ASSERT_TRUE(ws.Save());
        open("second.pdb", test::readFile(dir.filePath("second.pdb")));
        ASSERT_EQ(tree().topLevelCount(), tops + 1);
        EXPECT_EQ(branch(tree().topLevelItem(tops)), copied);
    }
}

} // namespace
} // namespace brenmoor
