// The Qt implementations of the ports: filters, settings, the progress dialog.

#include "gui/progress_dialog.h"
#include "gui/qt_ui.h"
#include "gui/settings_profile.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(QtFilterFromWindows, PairsBecomeQtFilters)
{
    const struct {
        const char* windows;
        const char* qt;
    } cases[] = {
        {"Pilot Database Files (*.pdb)|*.pdb|All Files (*.*)|*.*||",
         "Pilot Database Files (*.pdb);;All Files (*)"},
        {"Programs|*.exe;*.com;*.bat|All Files|*.*||", "Programs (*.exe *.com *.bat);;All Files (*)"},
        {"Text (*.txt)|*.txt||", "Text (*.txt)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFilterFromWindows(QString::fromUtf8(c.windows)), QString::fromUtf8(c.qt)) << c.windows;
}

TEST(SettingsProfile, SectionsAreGroupsAndMissingValuesReadAsDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        SettingsProfile profile(file, QSettings::IniFormat);
        EXPECT_EQ(profile.readInt(QStringLiteral("Window"), QStringLiteral("Width"), -1), -1);
        EXPECT_EQ(profile.readString(QStringLiteral("Options"), QStringLiteral("Image Editor"),
                                     QStringLiteral("x")),
                  QStringLiteral("x"));
        profile.writeInt(QStringLiteral("Window"), QStringLiteral("Width"), 640);
        profile.writeString(QStringLiteral("General Settings"), QStringLiteral("Previous Database File"),
                            QStringLiteral("/home/me/notes.pdb"));
        profile.writeString(QStringLiteral("Options"), QStringLiteral("Install Option"),
                            QStringLiteral("many"));
    }
    SettingsProfile again(file, QSettings::IniFormat);
    EXPECT_EQ(again.readInt(QStringLiteral("Window"), QStringLiteral("Width"), -1), 640);
    EXPECT_EQ(
        again.readString(QStringLiteral("General Settings"), QStringLiteral("Previous Database File"), {}),
        QStringLiteral("/home/me/notes.pdb"));
    // A value that is no number reads as missing.
    EXPECT_EQ(again.readInt(QStringLiteral("Options"), QStringLiteral("Install Option"), 1125), 1125);
    EXPECT_EQ(again.settings().childGroups(), (QStringList{"General Settings", "Options", "Window"}));
}

TEST(ProgressDialogSink, ShowsTextAndAdvancesAndGoesAway)
{
    ProgressDialogSink sink;
    sink.setVisible(false);
    sink.open(QStringLiteral("Loading database\n/tmp/a.pdb"));
    ASSERT_NE(sink.dialog(), nullptr);
    EXPECT_EQ(sink.dialog()->windowTitle(), QStringLiteral("Brenmoor"));
    EXPECT_EQ(sink.dialog()->label()->text(), QStringLiteral("Loading database\n/tmp/a.pdb"));
    sink.setRange(0, 3);
    sink.setStep(1);
    sink.setPosition(0);
    sink.stepIt();
    sink.stepIt();
    EXPECT_EQ(sink.dialog()->bar()->value(), 2);
    sink.close();
    EXPECT_EQ(sink.dialog(), nullptr);
    // A sink used before it is opened does nothing.
    sink.stepIt();
    sink.setText(QStringLiteral("x"));
}

} // namespace
} // namespace brenmoor
