// The Qt implementations of the ports: filters, settings, the progress dialog.

#include "gui/progress_dialog.h"
#include "gui/qt_ui.h"
#include "gui/settings_profile.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace brenmoor {
namespace {

TEST(QtFilterFromWindows, PairsBecomeQtFilters)
{
    // A Windows filter is a run of label|patterns pairs closed by an extra bar. A label without
    // patterns gets them appended in brackets, with spaces for the semicolons, while one that
    // already shows them is not doubled. The pattern *.* turns into *, since as a Qt wildcard it
    // would ask for a dot in the name, and an empty filter stays empty.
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
        // The block ends the first profile's life before the second opens the file, so what is
        // read later must have outlived the object that wrote it.
        SettingsProfile profile(file, QSettings::IniFormat);
        EXPECT_EQ(profile.readInt(QStringLiteral("Window"), QStringLiteral("Width"), -1), -1);
        EXPECT_EQ(profile.readString(QStringLiteral("Options"), QStringLiteral("Image Editor"),
                                     QStringLiteral("x")),
                  QStringLiteral("x"));
        profile.writeInt(QStringLiteral("Window"), QStringLiteral("Width"), 640);
        profile.writeString(QStringLiteral("General Settings"), QStringLiteral("Previous Database File"),
                            QStringLiteral("/home/me/notes.pdb"));
        // The text "many" is planted for the integer read at the end: a plain conversion would
        // yield 0, while the caller's default of 1125 is expected.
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
    // The dialog object still exists after open() but puts no window on the screen; the checks
    // read its label and bar directly.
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

TEST(ProgressDialogSink, TouchesTheBarOnlyWhenItsDrawnValueChanges)
{
    // Setting the bar rebuilds its text and schedules a paint: a load of 65,535 records
    // sets it once per pixel of progress, not once per record.
    ProgressDialogSink sink;
    sink.setVisible(false);
    sink.setMinimumDurationMs(0);
    sink.open(QStringLiteral("Loading database\n/tmp/a.pdb"));
    sink.setRange(0, 65535);
    sink.setStep(1);
    sink.setPosition(0);
    QProgressBar* bar = sink.dialog()->bar();
    // The spy starts after the range and the start position are set, so it counts only the changes
    // caused by the steps.
    QSignalSpy set(bar, &QProgressBar::valueChanged);
    for (int record = 0; record < 65535; ++record)
        sink.stepIt();
    EXPECT_GT(set.count(), 0);
    // A bar of 300 pixels has 301 drawn states, from empty to full, so the 65,535 steps could set
    // it at most 301 times.
    EXPECT_LE(set.count(), bar->width() + 1);
    // The last pixel of progress is drawn.
    EXPECT_GE(qint64(bar->value()) * bar->width() / 65535, qint64(bar->width()) - 1);
    sink.close();
}

// Searches the application's top-level widgets instead of asking the sink, so it tells what is
// really on screen: a dialog that exists but is hidden counts as none, and the result is then
// null.
ProgressDialog* shownProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(ProgressDialogSink, ShowsTheWindowOnlyOnceTheWorkHasLastedItsMinimumDuration)
{
    ProgressDialogSink sink;
    EXPECT_EQ(sink.minimumDurationMs(), ProgressDialogSink::kDefaultMinimumDurationMs);

    // Quick work: no window at all.
    sink.open(QStringLiteral("Saving database\n/tmp/a.pdb"));
    sink.setRange(0, 100);
    // These steps have to finish within the default minimum duration, or a window would rightly be
    // there when the next check looks for one.
    for (int i = 0; i < 100; ++i)
        sink.stepIt();
    EXPECT_EQ(shownProgressWindow(), nullptr);
    sink.close();

    // Work that lasts: the window appears with the text and the position reached.
    sink.setMinimumDurationMs(1);
    sink.open(QStringLiteral("Loading database\n/tmp/b.pdb"));
    sink.setRange(0, 200);
    sink.setStep(1);
    sink.setPosition(0);
    // Five milliseconds outlast the minimum of one, so the steps that follow find the time used
    // up. The test runs no event loop of its own, so the window has to come up from within the
    // sink's calls.
    QThread::msleep(5);
    for (int i = 0; i < 100; ++i)
        sink.stepIt();
    ProgressDialog* shown = shownProgressWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->label()->text(), QStringLiteral("Loading database\n/tmp/b.pdb"));
    EXPECT_EQ(shown->bar()->maximum(), 200);
    EXPECT_EQ(shown->bar()->value(), 100);
    sink.close();
    EXPECT_EQ(shownProgressWindow(), nullptr);

    // No minimum: shown at once, as soon as the work opens it.
    sink.setMinimumDurationMs(0);
    sink.open(QStringLiteral("Preparing record index\nPlease wait...."));
    EXPECT_NE(shownProgressWindow(), nullptr);
    sink.close();
}

} // namespace
} // namespace brenmoor
