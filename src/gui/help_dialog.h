#pragma once

// The base of the program's dialogs that have a help topic: F1 anywhere in the
// dialog asks for it with helpRequested (the main window opens the help window).

#include <QDialog>

class QKeyEvent;

namespace brenmoor {

class HelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit HelpDialog(int helpContext, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    int helpContext() const { return helpContext_; }

Q_SIGNALS:
    void helpRequested(int context);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int helpContext_;
};

} // namespace brenmoor
