// The Database Information and User Settings dialogs, the help window and the
// artwork, on the offscreen platform with the Ui port scripted.

#include "app/database_info.h"
#include "app/user_settings.h"
#include "gui/art.h"
#include "gui/database_info_dialog.h"
#include "gui/help_window.h"
#include "gui/settings_dialog.h"
#include "pictures/image_editor_settings.h"
#include "storage/notes_format.h"
#include "storage/pdb_file.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <set>

namespace brenmoor {
namespace {

using test::MemoryProfile;
using test::ScriptedUi;

// Exercises the Database Information and User Settings dialogs, the help window and the artwork
// lookup without a real settings store or message box: settings live in a MemoryProfile, questions
// and file choices go to a ScriptedUi, and file existence comes from a fixed set of paths.
// Databases are made in memory from the template's first 80 bytes followed by the application
// information under test. F1 in a dialog emits a help context, and the help tests check that such
// contexts lead to pages that exist. The artwork tests look images up by resource number.
CurrentDatabase DatabaseWithAppInfo(const QByteArray& appInfo)
{
    QByteArray bytes = EmptyDatabaseTemplate().left(80) + appInfo;
    // A database without application information marks this by a zero offset, four bytes at
    // position 52 of the header, so cutting the bytes off is not enough.
    if (appInfo.isEmpty())
        bytes.replace(52, 4, QByteArray(4, '\0')); // no application information
    CurrentDatabase database;
    database.reset(OpenPdbFromBytes(bytes, QStringLiteral("/notes/CorvellDB.pdb")));
    // A function that returns a value cannot use ASSERT, so a failed open is recorded and the
    // empty database is still returned.
    EXPECT_TRUE(database);
    return database;
}

QStringList ListLines(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines.append(list->item(row)->text());
    return lines;
}

// --- Database Information ---

TEST(DatabaseInfoDialog, ShowsTheTemplateDatabase)
{
    // The template's own bytes from position 80 on are put back, so the database equals the
    // template.
    const CurrentDatabase database = DatabaseWithAppInfo(EmptyDatabaseTemplate().mid(80));
    const DatabaseInfoTexts texts = DescribeDatabase(QStringLiteral("/notes/CorvellDB.pdb"), database);
    DatabaseInfoDialog dialog(texts);
    EXPECT_EQ(dialog.windowTitle(), "Brenmoor Database Information");
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // The three times are compared with the description itself, which shows only that the dialog
    // passes them on; the layout of the creation time is checked separately below.
    const std::pair<int, QString> expected[] = {
        {1026, "/notes/CorvellDB.pdb"},
        {1018, "CorvellDB"},
        {1019, "0"},
        {1020, texts.creationTime},
        {1021, texts.modifiedTime},
        {1022, texts.backupTime},
        {1023, "4"},
        {1024, "CVD2"},
        {1025, "CVA1"},
        {1029, "324"},
        {1030, "0x0006"},
    };
    for (const auto& [id, text] : expected) {
        QLineEdit* edit = dialog.edit(id);
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_EQ(edit->text(), text) << id;
        EXPECT_TRUE(edit->isReadOnly()) << id;
    }
    EXPECT_TRUE(
        texts.creationTime.contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d    \\d\\d-\\d\\d-\\d{4}$")));
    EXPECT_EQ(ListLines(dialog.categoryList()),
              QStringList({"[0x00] Unfiled", "[0x01] Business", "[0x02] Personal"}));

    QSignalSpy help(&dialog, &DatabaseInfoDialog::helpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    // 0x50000 + 32778 is 360458, which the help window maps to database_info.html.
    EXPECT_EQ(help.at(0).at(0).toInt(), 0x50000 + 32778);
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DatabaseInfoDialog, ShowsAFifteenCharacterNameWhole)
{
    QByteArray appInfo = EmptyDatabaseTemplate().mid(80);
    // Names lie in 16-byte slots from position 2, so slot 3 starts at 2 + 48 = 50. The text fills
    // 15 bytes and leaves the slot's last byte untouched.
    appInfo.replace(2 + 3 * 16, 15, QByteArray("Garden & Allot."));
    // After 16 slots, at 2 + 256 = 258, follows one id byte per category. Slot 3 gets id 0x10,
    // which shows that the list prints the stored id and not the slot number.
    appInfo[258 + 3] = char(0x10);
    const CurrentDatabase database = DatabaseWithAppInfo(appInfo);
    DatabaseInfoDialog dialog(DescribeDatabase(QString(), database));
    ASSERT_EQ(dialog.categoryList()->count(), 4);
    EXPECT_EQ(dialog.categoryList()->item(3)->text(), "[0x10] Garden & Allot.");
}

TEST(DatabaseInfoDialog, WithoutApplicationInformation)
{
    const CurrentDatabase database = DatabaseWithAppInfo(QByteArray());
    DatabaseInfoDialog dialog(DescribeDatabase(QString(), database));
    EXPECT_EQ(dialog.edit(1029)->text(), "0");
    EXPECT_EQ(dialog.edit(1030)->text(), "");
    EXPECT_EQ(dialog.categoryList()->count(), 0);
}

// --- User Settings ---

FileExists Existing(std::set<QString> paths)
{
    // The returned check owns its set of paths, so it stays valid after the call, and its answers
    // do not depend on what is on the disk.
    return [paths = std::move(paths)](const QString& path) { return paths.count(path) > 0; };
}

TEST(UserSettingsDialog, OpensWithTheStoredChoices)
{
    MemoryProfile profile;
    ScriptedUi ui;
    WriteOptions(profile, 1127, 1, 0);
    WriteImageEditor(profile, QStringLiteral("/opt/paint"));
    // The third argument says whether Palm Desktop is there; false disables the install choices,
    // as the next test shows.
    UserSettingsDialog dialog(profile, ui, true, nullptr, Existing({"/opt/paint"}));
    EXPECT_EQ(dialog.windowTitle(), "User Settings");
    EXPECT_TRUE(dialog.installChoice(1127)->isChecked());
    EXPECT_TRUE(dialog.installChoice(1127)->isEnabled());
    EXPECT_EQ(dialog.installChoice(1124)->text(), "&Always prompt to install");
    EXPECT_EQ(dialog.installChoice(1127)->text(), "Install when &prompted to save and when exiting");
    EXPECT_TRUE(dialog.skipCheckBox()->isChecked());
    EXPECT_FALSE(dialog.hideCheckBox()->isChecked());
    EXPECT_EQ(dialog.editorEdit()->text(), "/opt/paint");
}

TEST(UserSettingsDialog, WithoutPalmDesktopTheChoiceIsShownButFixed)
{
    MemoryProfile profile;
    ScriptedUi ui;
    // 5 is not one of the four choice ids, so the dialog falls back to 1125.
    profile.writeInt("Options", "Install Option", 5);
    UserSettingsDialog dialog(profile, ui, false, nullptr, Existing({}));
    EXPECT_FALSE(dialog.installGroup()->isEnabled());
    for (int id : {1124, 1125, 1126, 1127}) {
        EXPECT_FALSE(dialog.installChoice(id)->isEnabled()) << id;
        EXPECT_EQ(dialog.installChoice(id)->isChecked(), id == 1125) << id;
    }
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK writes the choice even while its group is disabled, so the unknown 5 is replaced by 1125.
    EXPECT_EQ(profile.values.value("Options/Install Option"), "1125");
    // Nothing was stored for these two; the values written are the defaults, hide on and skip off.
    EXPECT_EQ(profile.values.value("Options/Hide Private Notes"), "1");
    EXPECT_EQ(profile.values.value("Options/Skip Check For PalmPilot"), "0");
}

TEST(UserSettingsDialog, OkStoresTheControls)
{
    MemoryProfile profile;
    ScriptedUi ui;
    UserSettingsDialog dialog(profile, ui, true, nullptr, Existing({"/usr/bin/draw"}));
    dialog.installChoice(1126)->click();
    dialog.skipCheckBox()->click();
    dialog.hideCheckBox()->click();
    // The blanks around the path are removed before it is looked up and stored; the set of
    // existing files holds only the bare path.
    dialog.editorEdit()->setText(QStringLiteral("  /usr/bin/draw "));
    dialog.okButton()->click();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(profile.values.value("Options/Install Option"), "1126");
    EXPECT_EQ(profile.values.value("Options/Skip Check For PalmPilot"), "1");
    // One click turned the box off, since hiding is on by default.
    EXPECT_EQ(profile.values.value("Options/Hide Private Notes"), "0");
    EXPECT_EQ(profile.values.value("Options/Image Editor"), "/usr/bin/draw");
}

TEST(UserSettingsDialog, KeepsTheBackupSettingOfItsOwn)
{
    MemoryProfile profile;
    ScriptedUi ui;
    {
        // The inner scope ends the first dialog before the second opens on the same profile, so
        // the setting can travel only through the profile.
        UserSettingsDialog dialog(profile, ui, true, nullptr, Existing({}));
        EXPECT_EQ(dialog.keepBackupBox()->text(), "&Keep a backup of the previous file");
        EXPECT_TRUE(dialog.keepBackupBox()->isChecked()); // on by default
        dialog.keepBackupBox()->click();
        dialog.okButton()->click();
        EXPECT_EQ(profile.values.value("Options/Keep Backup"), "0");
    }
    UserSettingsDialog reopened(profile, ui, true, nullptr, Existing({}));
    EXPECT_FALSE(reopened.keepBackupBox()->isChecked());
    reopened.keepBackupBox()->click();
    reopened.cancelButton()->click(); // Cancel stores nothing
    EXPECT_EQ(profile.values.value("Options/Keep Backup"), "0");
}

TEST(UserSettingsDialog, OkWithAMissingEditorReportsItAndStillCloses)
{
    MemoryProfile profile;
    ScriptedUi ui;
    WriteImageEditor(profile, QStringLiteral("/old/editor"));
    UserSettingsDialog dialog(profile, ui, true, nullptr, Existing({"/old/editor"}));
    dialog.installChoice(1124)->click();
    dialog.editorEdit()->setText(QStringLiteral("/missing/editor"));
    dialog.okButton()->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Error : Image Editor pathname not found");
    EXPECT_EQ(ui.shown[0].title, "Error");
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
    // The missing editor does not hold the dialog open: the install choice is stored and the
    // editor keeps its earlier value.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(profile.values.value("Options/Install Option"), "1124");
    EXPECT_EQ(profile.values.value("Options/Image Editor"), "/old/editor");
}

TEST(UserSettingsDialog, OkRefusesTheStubProgram)
{
    MemoryProfile profile;
    ScriptedUi ui;
    // The path is listed as existing, so the refusal comes from the program's name and not from a
    // missing file.
    UserSettingsDialog dialog(profile, ui, true, nullptr, Existing({"C:\\WINDOWS\\PBRUSH.EXE"}));
    dialog.editorEdit()->setText(QStringLiteral("C:\\WINDOWS\\PBRUSH.EXE"));
    dialog.okButton()->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, StubImageEditorMessage("C:\\WINDOWS\\PBRUSH.EXE"));
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Question);
    // The fallback "unset" tells an empty entry that was written from one that was never written.
    EXPECT_EQ(profile.values.value("Options/Image Editor", "unset"), "");
}

TEST(UserSettingsDialog, BrowsePutsTheChoiceIntoTheEditUnlessItIsTheStub)
{
    MemoryProfile profile;
    ScriptedUi ui;
    UserSettingsDialog dialog(profile, ui, true, nullptr, Existing({}));
    dialog.editorEdit()->setText(QStringLiteral("/before"));

    ui.setNextOpenFile(QStringLiteral(" /usr/local/bin/paint "));
    dialog.browseButton()->click();
    EXPECT_EQ(dialog.editorEdit()->text(), "/usr/local/bin/paint");
    ASSERT_EQ(ui.fileChoices.size(), 1u);
    EXPECT_TRUE(ui.fileChoices[0].mustExist);

    // Another directory and lower case: the stub is still recognised, and the edit keeps its text.
    ui.setNextOpenFile(QStringLiteral("/win/pbrush.exe"));
    dialog.browseButton()->click();
    EXPECT_EQ(dialog.editorEdit()->text(), "/usr/local/bin/paint");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Brenmoor");

    // No value stands for a cancelled file choice: no message and no change.
    ui.setNextOpenFile(std::nullopt);
    dialog.browseButton()->click();
    EXPECT_EQ(dialog.editorEdit()->text(), "/usr/local/bin/paint");
    EXPECT_EQ(ui.shown.size(), 1u);
    // Browsing alone stores nothing.
    EXPECT_FALSE(profile.values.contains("Options/Image Editor"));
}

TEST(UserSettingsDialog, CancelWritesNothing)
{
    MemoryProfile profile;
    ScriptedUi ui;
    WriteOptions(profile, 1124, 0, 1);
    // A copy of the whole map, so any value changed by the dialog would show up in the comparison
    // after Cancel.
    const auto before = profile.values;
    UserSettingsDialog dialog(profile, ui, true, nullptr, Existing({}));
    dialog.installChoice(1127)->click();
    dialog.hideCheckBox()->click();
    dialog.editorEdit()->setText(QStringLiteral("/x"));
    QSignalSpy help(&dialog, &UserSettingsDialog::helpRequested);
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 0x50000 + 32813);
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(profile.values, before);
}

// --- Help ---

QString ResourceText(const QString& path)
{
    QFile file(path);
    // A page that cannot be read gives an empty string, which the link test takes to mean that the
    // page is missing.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString TopicPath(const QString& topic)
{
    // The part from # on is an anchor within the page and not part of the file name:
    // "categories.html#edit" becomes "help/categories.html".
    return art::ResourcePath(QStringLiteral("help/") + topic.section(QLatin1Char('#'), 0, 0));
}

TEST(HelpWindow, ContextsOpenTheirTopics)
{
    // Contexts are a base plus an id: 0x10000 + 1014 = 66550, the number CategoriesTest expects
    // from F1. The last two rows are unmapped and fall back to the contents page.
    const std::pair<int, const char*> cases[] = {
        {0, "contents.html"},
        {0x10000 + 102, "main_window.html"},
        {0x10000 + 1002, "note_tree.html"},
        {0x10000 + 1009, "categories.html#display"},
        {0x10000 + 1014, "categories.html#edit"}, // 66550, the category dialogs
        {0x10000 + 1073, "export.html"},          // 66609
        {0x10000 + 1081, "pictures.html#export"}, // 66617
        {0x50000 + 32778, "database_info.html"},
        {0x50000 + 32813, "user_settings.html"},
        {0x50000 + 32780, "search.html"},                 // 360460
        {0x50000 + 32797, "private_notes.html#password"}, // 360477
        {0x50000 + 32801, "pictures.html#import"},        // 360481
        {0x50000 + 32790, "open_database.html"},
        {12345, "contents.html"},
        {0x10000 + 9999, "contents.html"},
    };
    for (const auto& [context, topic] : cases)
        EXPECT_EQ(HelpTopicForContext(context), topic) << context;

    HelpWindow window;
    window.showContext(0x50000 + 32778);
    EXPECT_TRUE(window.browser()->source().toString().endsWith("help/database_info.html"));
    EXPECT_EQ(window.browser()->documentTitle(), "Database information");
    EXPECT_TRUE(window.browser()->toPlainText().contains("Category Mask"));
    window.showContext(0x50000 + 32785);
    EXPECT_EQ(window.browser()->source().fragment(), "delete");
    window.showContext(424242);
    EXPECT_EQ(window.browser()->documentTitle(), "Brenmoor Help");
}

TEST(HelpWindow, EveryTopicAndLinkExists)
{
    // The contents page is added by hand because it is the fallback and need not be mapped.
    std::set<QString> topics{QStringLiteral("contents.html")};
    for (int context : MappedHelpContexts())
        topics.insert(HelpTopicForContext(context));
    // Only double-quoted href values are found, and anchors must be written as name="...".
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    std::set<QString> pages;
    for (const QString& topic : topics) {
        const QString page = topic.section(QLatin1Char('#'), 0, 0);
        // Topics that differ only in their anchor share a page, so its links are scanned once.
        pages.insert(page);
        const QString text = ResourceText(TopicPath(topic));
        ASSERT_FALSE(text.isEmpty()) << topic.toStdString();
        const QString anchor = topic.section(QLatin1Char('#'), 1);
        if (!anchor.isEmpty()) {
            EXPECT_TRUE(text.contains(QStringLiteral("name=\"%1\"").arg(anchor))) << topic.toStdString();
        }
    }
    // Only pages that a context leads to, and the contents page, are scanned. A page reached just
    // by a link is checked for existence and anchor, but its own links are not followed.
    for (const QString& page : pages) {
        const QString text = ResourceText(TopicPath(page));
        for (auto match = href.globalMatch(text); match.hasNext();) {
            const QString link = match.next().captured(1);
            const QString target = link.section(QLatin1Char('#'), 0, 0);
            const QString linked = ResourceText(TopicPath(target));
            EXPECT_FALSE(linked.isEmpty()) << page.toStdString() << " -> " << link.toStdString();
            const QString anchor = link.section(QLatin1Char('#'), 1);
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(linked.contains(QStringLiteral("name=\"%1\"").arg(anchor)))
                    << page.toStdString() << " -> " << link.toStdString();
            }
        }
    }
}

// --- Artwork ---

TEST(Artwork, ImagesHaveTheirSizes)
{
    const std::pair<int, QSize> bitmaps[] = {
        {167, {16, 16}}, {169, {16, 16}}, {170, {16, 16}},
        {171, {16, 16}}, {180, {10, 18}}, {183, {240, 212}},
    };
    for (const auto& [resource, size] : bitmaps) {
        const QPixmap pixmap = art::Bitmap(resource);
        ASSERT_FALSE(pixmap.isNull()) << resource;
        EXPECT_EQ(pixmap.size(), size) << resource;
    }
    EXPECT_TRUE(art::Bitmap(999).isNull());

    // The note images are not in the order of their resource numbers: index 1 is 170 and index 2
    // is 169.
    const int imageList[] = {167, 170, 169, 171};
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(art::NoteImage(index).toImage(), art::Bitmap(imageList[index]).toImage()) << index;
    EXPECT_TRUE(art::NoteImage(4).isNull());

    for (int resource : {197, 198}) {
        const QCursor cursor = art::Cursor(resource);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << resource;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << resource;
        EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0)) << resource;
    }
    // Guards against both numbers leading to the same picture.
    EXPECT_NE(art::Cursor(197).pixmap().toImage(), art::Cursor(198).pixmap().toImage());

    for (int resource : {128, 159, 162}) {
        const QIcon icon = art::Icon(resource);
        ASSERT_FALSE(icon.isNull()) << resource;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16))) << resource;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32))) << resource;
    }
    EXPECT_TRUE(art::Icon(128).availableSizes().contains(QSize(256, 256)));
    EXPECT_TRUE(art::Icon(1).isNull());
}

TEST(Artwork, DragPointersAreBlackAndWhite)
{
    for (int resource : {197, 198}) {
        // ARGB32 keeps alpha apart from unpremultiplied colour, so the pixels can be compared with
        // plain black and white.
        const QImage image = art::Cursor(resource).pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << resource; // the tip at the hot spot
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // The colour of a fully transparent pixel is never seen, so it is not checked.
                if (colour.alpha() == 0)
                    continue;
                ASSERT_EQ(colour.alpha(), 255) << resource;
                ASSERT_TRUE(colour == QColor(Qt::black) || colour == QColor(Qt::white)) << resource;
            }
    }
}

} // namespace
} // namespace brenmoor
