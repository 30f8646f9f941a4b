#pragma once

// The privacy commands' port on real widgets: the two password dialogs, modal to the
// main window, their F1 going to the program's help.

#include "privacy/privacy_ports.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brenmoor {

class QtPrivacyUi : public PrivacyUi {
public:
    using HelpHandler = std::function<void(int)>;

    explicit QtPrivacyUi(QWidget* window, HelpHandler onHelp = {});

    std::optional<SecretText> askPassword() override;
    void changePassword(bool oldPasswordEnabled, const ChangeHandler& onOk) override;

private:
    QPointer<QWidget> window_;
    HelpHandler onHelp_;
};

} // namespace brenmoor
