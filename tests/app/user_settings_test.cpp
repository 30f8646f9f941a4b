// The settings values and the rules of the User Settings dialog.

#include "app/user_settings.h"
#include "pictures/image_editor_settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace brenmoor {
namespace {

using test::MemoryProfile;
using test::ScriptedUi;

// Files that "exist" for a test.
FileExists Existing(std::set<QString> paths)
{
    // The set is moved into the lambda, so the returned predicate owns its paths and does not
    // depend on the argument. A path counts as existing only when it is asked for in exactly the
    // same spelling and letter case.
    return [paths = std::move(paths)](const QString& path) { return paths.count(path) > 0; };
}

// The stub message up to and including the quote before the path. Tests build the full expected
// text with StubImageEditorMessage itself, so this literal is what pins the wording.
const QString kStubMessageStart = QStringLiteral("The Picture Editor\n \"");

TEST(UserSettings, MissingValuesReadAsTheirDefaults)
{
    const MemoryProfile profile;
    const UserOptions options = ReadOptions(profile);
    EXPECT_EQ(options.installOption, 1125);
    EXPECT_EQ(options.skipCheck, 0);
    EXPECT_EQ(options.hidePrivateNotes, 1);
    EXPECT_EQ(ReadPreviousDatabase(profile), "");
    EXPECT_EQ(ReadHidePassword(profile), "");
    const WindowPlacement placement = ReadWindowPlacement(profile);
    // -1 is the missing value for all five numbers, the divider included.
    EXPECT_EQ(placement.left, -1);
    EXPECT_EQ(placement.top, -1);
    EXPECT_EQ(placement.width, -1);
    EXPECT_EQ(placement.height, -1);
    EXPECT_EQ(placement.divider, -1);
    const ExportSettings exportValues = ReadExportSettings(profile);
    EXPECT_EQ(exportValues.exportSubNotes, 0);
    EXPECT_EQ(exportValues.deleteExportedNotes, 0);
}

TEST(UserSettings, ValuesLiveUnderTheirSectionsAndKeys)
{
    MemoryProfile profile;
    WriteOptions(profile, 1127, 1, 0);
    WritePreviousDatabase(profile, QStringLiteral("/d/notes.pdb"));
    WriteHidePassword(profile, QStringLiteral("digest"));
    WriteWindowPlacement(profile, {10, 20, 640, 480, 420});
    WriteExportSettings(profile, 1, 1, 0);
    // The section and key names are written out because they are the stored format: a value saved
    // under a key that is later renamed would read as its default.
    const QMap<QString, QString> expected{
        {"Options/Install Option", "1127"},
        {"Options/Skip Check For PalmPilot", "1"},
        {"Options/Hide Private Notes", "0"},
        {"General Settings/Previous Database File", "/d/notes.pdb"},
        {"General Settings/HidePassword", "digest"},
        {"Window/Left", "10"},
        {"Window/Top", "20"},
        {"Window/Width", "640"},
        {"Window/Height", "480"},
        {"Window/Divider", "420"},
        {"Export Settings/Export Sub-notes", "1"},
        {"Export Settings/Combine Sub-notes", "1"},
        {"Export Settings/Delete Exported Notes", "0"},
    };
    // Comparing the whole map also catches an extra key, not just a missing or wrong one.
    EXPECT_EQ(profile.values, expected);
    EXPECT_EQ(ReadOptions(profile).installOption, 1127);
    EXPECT_EQ(ReadWindowPlacement(profile).divider, 420);
}

TEST(UserSettingsDialog, OpeningTakesTheStoredOptions)
{
    MemoryProfile profile;
    // These three values all differ from the defaults 1125, 0 and 1, so a form that ignored the
    // profile would fail.
    WriteOptions(profile, 1126, 1, 0);
    WriteImageEditor(profile, QStringLiteral("/usr/bin/paint"));
    const UserSettingsForm form = OpenUserSettings(profile, Existing({"/usr/bin/paint"}));
    EXPECT_EQ(form.installOption, 1126);
    EXPECT_TRUE(form.skipCheck);
    EXPECT_FALSE(form.hidePrivateNotes);
    EXPECT_EQ(form.editorPath, "/usr/bin/paint");
}

TEST(UserSettingsDialog, AnUnknownInstallOptionSelectsNeverPrompt)
{
    // The options used in these tests run from 1124 to 1127, so 1123 and 1128 lie just outside on
    // either side.
    for (int stored : {5, 1123, 1128, -1}) {
        MemoryProfile profile;
        profile.writeInt("Options", "Install Option", stored);
        EXPECT_EQ(OpenUserSettings(profile, Existing({})).installOption, 1125) << stored;
    }
}

TEST(UserSettingsDialog, OpeningReplacesAnEditorThatCannotBeUsed)
{
    // Asked of the code instead of spelled out, so the cases below do not depend on which path the
    // default is.
    const QString fallback = defaultImageEditor();
    struct Case {
        const char* what;
        QString stored;
        std::set<QString> existing;
        QString expected;
    };
    // In the stub rows the program does exist, so it is its file name, in any letter case, that
    // rules it out. The default then takes its place, but only if it exists too; otherwise the
    // field opens empty.
    const Case cases[] = {
        {"missing file, default exists", "/gone/editor", {fallback}, fallback},
        {"missing file, no default", "/gone/editor", {}, ""},
        {"stub program", "C:\\Windows\\PBRUSH.EXE", {"C:\\Windows\\PBRUSH.EXE", fallback}, fallback},
        {"stub program, no default", "c:\\windows\\pbrush.exe", {"c:\\windows\\pbrush.exe"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryProfile profile;
        WriteImageEditor(profile, c.stored);
        EXPECT_EQ(OpenUserSettings(profile, Existing(c.existing)).editorPath, c.expected);
    }
}

TEST(UserSettingsDialog, OkStoresOptionsAndAnExistingEditor)
{
    MemoryProfile profile;
    ScriptedUi ui;
    UserSettingsForm form;
    form.installOption = 1124;
    form.skipCheck = true;
    form.hidePrivateNotes = false;
    // The path is trimmed before it is looked up as well as before it is stored. Existing() knows
    // only the trimmed path, so a lookup with the blanks left in would end in the "not found"
    // message.
    form.editorPath = QStringLiteral("  /opt/draw/bin/draw \t");
    AcceptUserSettings(form, profile, ui, Existing({"/opt/draw/bin/draw"}));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(profile.values.value("Options/Install Option"), "1124");
    EXPECT_EQ(profile.values.value("Options/Skip Check For PalmPilot"), "1");
    EXPECT_EQ(profile.values.value("Options/Hide Private Notes"), "0");
    EXPECT_EQ(profile.values.value("Options/Image Editor"), "/opt/draw/bin/draw");
}

TEST(UserSettingsDialog, OkWithAnEmptyPathStoresAnEmptyEditor)
{
    MemoryProfile profile;
    // With an old editor in place, the test can tell writing an empty value from leaving the
    // setting alone.
    WriteImageEditor(profile, QStringLiteral("/old/editor"));
    ScriptedUi ui;
    UserSettingsForm form;
    form.editorPath = QStringLiteral("   ");
    AcceptUserSettings(form, profile, ui, Existing({}));
    EXPECT_TRUE(ui.shown.empty());
    // value() also returns an empty string for a key that is absent, so the presence of the key
    // has to be checked first.
    ASSERT_TRUE(profile.values.contains("Options/Image Editor"));
    EXPECT_EQ(profile.values.value("Options/Image Editor"), "");
    // An empty stored value is not the missing value: it does not turn into the default.
    EXPECT_EQ(ReadImageEditor(profile), "");
}

TEST(UserSettingsDialog, OkRefusesTheStubProgramAndStoresNothingForIt)
{
    MemoryProfile profile;
    ScriptedUi ui;
    UserSettingsForm form;
    form.editorPath = QStringLiteral("C:\\WINDOWS\\PBrush.exe");
    // The path is listed as existing, so the refusal comes from the program's name and not from a
    // failed lookup.
    AcceptUserSettings(form, profile, ui, Existing({"C:\\WINDOWS\\PBrush.exe"}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, StubImageEditorMessage("C:\\WINDOWS\\PBrush.exe"));
    EXPECT_TRUE(ui.shown[0].text.startsWith(kStubMessageStart));
    EXPECT_EQ(ui.shown[0].title, "Brenmoor");
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Question);
    // The fallback "unset" would show up if the key were absent. Refusing the stub therefore
    // writes an empty editor, unlike a missing file, which leaves the stored editor as it was.
    EXPECT_EQ(profile.values.value("Options/Image Editor", "unset"), "");
}

TEST(UserSettingsDialog, OkWithAMissingEditorStoresTheOptionsOnly)
{
    MemoryProfile profile;
    WriteImageEditor(profile, QStringLiteral("/old/editor"));
    ScriptedUi ui;
    UserSettingsForm form;
    form.installOption = 1126;
    form.editorPath = QStringLiteral("/no/such/editor");
    // The options and the editor are stored independently: a path that fails the lookup costs the
    // user a warning, but the new install option is kept and the old editor survives.
    AcceptUserSettings(form, profile, ui, Existing({}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Error : Image Editor pathname not found");
    EXPECT_EQ(ui.shown[0].title, "Error");
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Warning);
    EXPECT_EQ(profile.values.value("Options/Install Option"), "1126");
    EXPECT_EQ(profile.values.value("Options/Image Editor"), "/old/editor");
}

TEST(UserSettingsDialog, BrowseTakesTheChosenProgram)
{
    ScriptedUi ui;
    // The blanks around the path check that Browse trims its result just as OK does.
    ui.setNextOpenFile(QStringLiteral(" /usr/bin/draw "));
    EXPECT_EQ(BrowseImageEditor(ui), std::optional<QString>("/usr/bin/draw"));
    ASSERT_EQ(ui.fileChoices.size(), 1u);
    EXPECT_TRUE(ui.fileChoices[0].mustExist);
    // The filter is compared with the one the code offers on the current platform; its literal
    // text is pinned on Windows alone.
    EXPECT_EQ(ui.fileChoices[0].filter, ImageEditorFileChoice().filter);
#ifdef Q_OS_WIN
    EXPECT_EQ(ui.fileChoices[0].filter, "Programs|*.exe;*.com;*.bat|All Files|*.*||");
#endif
    EXPECT_TRUE(ui.shown.empty());
}

TEST(UserSettingsDialog, BrowseCancelledOrStubLeavesThePath)
{
    ScriptedUi ui;
    ui.setNextOpenFile(std::nullopt);
    // A cancelled choice and a refused stub both come back as nullopt, so the caller keeps its
    // path in either case. They differ in the message: cancelling is silent, the stub is
    // explained.
    EXPECT_EQ(BrowseImageEditor(ui), std::nullopt);
    EXPECT_TRUE(ui.shown.empty());

    ui.setNextOpenFile(QStringLiteral("D:\\Apps\\PBRUSH.EXE"));
    EXPECT_EQ(BrowseImageEditor(ui), std::nullopt);
    // Nothing was shown after the cancelled choice, so this single message belongs to the stub.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, StubImageEditorMessage("D:\\Apps\\PBRUSH.EXE"));
    EXPECT_EQ(ui.shown[0].title, "Brenmoor");
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Question);
}

} // namespace
} // namespace brenmoor
