#pragma once

// Whether private notes are hidden, as the GUI shows it: the check mark of
// "&Hide Private Notes" and the indicator 1070 follow this one value.

#include <QObject>

namespace brenmoor {

class PrivacyState : public QObject {
    Q_OBJECT
public:
    explicit PrivacyState(QObject* parent = nullptr) : QObject(parent) {}

    bool privateHidden() const { return privateHidden_; }
    void setPrivateHidden(bool hidden);

    bool checkMarked() const { return privateHidden_; }      // command 32791
    bool indicatorVisible() const { return privateHidden_; } // control 1070

Q_SIGNALS:
    void privateHiddenChanged(bool hidden);

private:
    bool privateHidden_ = false;
};

} // namespace brenmoor
