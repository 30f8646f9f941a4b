#pragma once

// The program's help: bundled HTML topics shown in a help window, opened at the help
// context numbers of the windows (0x10000 + control or dialog id) and the commands
// (0x50000 + command id). Context 0 and every unknown context show the contents.

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QPushButton;

namespace brenmoor {

// The topic of a help context: a file of the bundled help, with an anchor where the
// topic is a section of a page ("edit_menu.html#delete").
QString HelpTopicForContext(int context);
// Every context with a topic of its own, for checks of the help's completeness.
QList<int> MappedHelpContexts();
// The address of a topic in the bundled help.
QUrl HelpTopicUrl(const QString& topic);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic of the context and brings the window to the front.
    void showContext(int context);
    QTextBrowser* browser() const { return browser_; }

private:
    void updateButtons();

    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
};

} // namespace brenmoor
