#pragma once

// Whether private notes are hidden, as the GUI shows it: the check mark of
// "&Hide Private Notes" and the indicator 1070 follow this one value. It is the
// display state's flag, which the refresh reads; changes made here are signalled.

#include <QObject>

namespace brenmoor {

struct DisplayState;

class PrivacyState : public QObject {
    Q_OBJECT
public:
    explicit PrivacyState(DisplayState& display, QObject* parent = nullptr);

    bool privateHidden() const;
    void setPrivateHidden(bool hidden);

    bool checkMarked() const { return privateHidden(); }      // command 32791
    bool indicatorVisible() const { return privateHidden(); } // control 1070

Q_SIGNALS:
    void privateHiddenChanged(bool hidden);

private:
    DisplayState& display_;
};

} // namespace brenmoor
