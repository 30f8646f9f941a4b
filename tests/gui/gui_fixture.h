#pragma once

// A started program on a fresh demo database, with the Ui scripted and the
// settings in memory. The Open Database dialog is scripted too.

#include "app/workspace.h"
#include "gui/desktop_app.h"
#include "gui/main_window.h"
#include "gui/note_edit.h"
#include "gui/note_tree_model.h"
#include "gui/note_tree_view.h"
#include "storage/windows1252.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace brenmoor::test {

// Runs action on the modal dialog of type T as soon as the event loop shows it; a
// dialog of another type fails the test and is closed.
template <typename T> void WhenModalShown(std::function<void(T&)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<T*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "expected another dialog than "
                          << (modal ? qPrintable(modal->objectName()) : "none");
            if (modal)
                modal->close();
            return;
        }
        action(*dialog);
    });
}

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        demoPath = dir.filePath(QStringLiteral("demo.pdb"));
        ASSERT_EQ(QProcess::execute(QStringLiteral(BRENMOOR_CLI), {QStringLiteral("demo"), demoPath}), 0);
        // A placement that fits the offscreen screen, so the window is not maximised.
        setPlacement(20, 20, 760, 520, -1);
        // Private notes stay shown after a load, so that every note of the demo is in
        // the tree; the privacy tests hide them themselves.
        profile.values[QStringLiteral("Options/Hide Private Notes")] = QStringLiteral("0");
    }

    void TearDown() override
    {
        if (app && app->mainWindow()) {
            // Leave without questions: the tests decide what is saved.
            app->workspace().document().SetModified(false);
            app->mainWindow()->hide();
        }
        app.reset();
    }

    void setPlacement(int left, int top, int width, int height, int divider)
    {
        profile.values[QStringLiteral("Window/Left")] = QString::number(left);
        profile.values[QStringLiteral("Window/Top")] = QString::number(top);
        profile.values[QStringLiteral("Window/Width")] = QString::number(width);
        profile.values[QStringLiteral("Window/Height")] = QString::number(height);
        profile.values[QStringLiteral("Window/Divider")] = QString::number(divider);
    }

    void setPrevious(const QString& path)
    {
        profile.values[QStringLiteral("General Settings/Previous Database File")] = path;
    }
    QString previous() const
    {
        return profile.values.value(QStringLiteral("General Settings/Previous Database File"));
    }

    bool start(const QStringList& arguments = {})
    {
        app = std::make_unique<DesktopApp>(ui, profile, progress);
        app->showSplash = false;
        app->setDatabaseDialog([this](const QString& path) -> std::optional<QString> {
            ++dialogRuns;
            dialogPaths.push_back(path);
            if (dialogAnswers.empty())
                return std::nullopt;
            const bool chosen = dialogAnswers.front().has_value();
            const QString answer = dialogAnswers.front().value_or(QString());
            dialogAnswers.pop_front();
            if (!chosen)
                return std::nullopt;
            return answer;
        });
        const bool started = app->start(arguments);
        if (started) {
            QCoreApplication::processEvents();
            (void)QTest::qWaitForWindowExposed(&window());
            QCoreApplication::processEvents();
        }
        return started;
    }
    bool startOnDemo()
    {
        setPrevious(demoPath);
        return start();
    }

    MainWindow& window() const { return *app->mainWindow(); }
    Workspace& ws() const { return app->workspace(); }
    NoteTreeView& view() const { return *window().treeView(); }
    NoteEdit& editor() const { return *window().noteEdit(); }

    TreeItem* item(const char* title) const
    {
        TreeItem* found = nullptr;
        const QByteArray wanted = ToWindows1252(QString::fromUtf8(title));
        ws().document().visibleTree().forEach([&](TreeItem* at) {
            if (at->text() == wanted) {
                found = at;
                return false;
            }
            return true;
        });
        return found;
    }
    QRect itemRect(const TreeItem* at) const { return view().visualRect(view().indexOfItem(at)); }
    void select(const char* title) const { ws().document().visibleTree().selectItem(item(title)); }
    QByteArray titleOf(const TreeItem* at) const { return ws().document().mainStore().get(at->data()).title; }
    QString shownText() const { return editor().toPlainText(); }

    QTemporaryDir dir;
    QString demoPath;
    ScriptedUi ui;
    MemoryProfile profile;
    NullProgress progress;
    std::unique_ptr<DesktopApp> app;
    std::deque<std::optional<QString>> dialogAnswers;
    std::vector<QString> dialogPaths;
    int dialogRuns = 0;
};

} // namespace brenmoor::test
