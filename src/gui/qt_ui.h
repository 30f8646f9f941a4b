#pragma once

// The Ui port on real widgets: message boxes, the beep and the file dialogs.

#include "common/ports.h"

#include <QPointer>
#include <QWidget>

namespace brenmoor {

// "Text (*.txt)|*.txt|All Files (*.*)|*.*||" -> "Text (*.txt);;All Files (*.*)".
// Each pair keeps its description; its patterns are appended when the description
// does not show them, so that Qt filters by them.
QString QtFilterFromWindows(const QString& windowsFilter);

class QtUi : public Ui {
public:
    explicit QtUi(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    void beep() override;
    std::optional<QString> chooseOpenFile(const FileChoice& choice) override;
    std::optional<QString> chooseSaveFile(const FileChoice& choice) override;
    void setBusy(bool busy) override;

private:
    QPointer<QWidget> owner_;
    int busyDepth_ = 0;
};

} // namespace brenmoor
