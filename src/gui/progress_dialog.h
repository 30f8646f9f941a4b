#pragma once

// Dialog 199: the small window that shows how far a load or a save has come. It is
// driven from inside the work without running the event loop (no other command may
// run in the middle of a load or a save), so it repaints itself synchronously.

#include "common/ports.h"

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

class QLabel;
class QProgressBar;

namespace brenmoor {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    QProgressBar* bar() const { return bar_; }
    QLabel* label() const { return label_; }

private:
    QProgressBar* bar_ = nullptr; // control 1098
    QLabel* label_ = nullptr;     // control 1100
};

// The ProgressSink of the program. Dialog 199 is made and shown only once the work has
// lasted minimumDurationMs() (as QProgressDialog does), so a quick load or save does
// not flash a window; it is destroyed on close.
class ProgressDialogSink : public ProgressSink {
public:
    void open(const QString& text) override;
    void setText(const QString& text) override;
    void setRange(int low, int high) override;
    void setStep(int step) override;
    void setPosition(int position) override;
    void stepIt() override;
    void close() override;

    // The dialog of the work in progress (made now if it was not yet); null when closed.
    ProgressDialog* dialog();
    // Off in tests and benchmarks that must not show windows.
    void setVisible(bool visible) { visible_ = visible; }
    static constexpr int kDefaultMinimumDurationMs = 500;
    int minimumDurationMs() const { return minimumDurationMs_; }
    void setMinimumDurationMs(int ms) { minimumDurationMs_ = ms; }

private:
    void advanced();
    void makeDialog();
    void repaintSoon();
    std::unique_ptr<ProgressDialog> dialog_;
    QElapsedTimer sinceOpen_;
    QString text_;
    int low_ = 0, high_ = 0, step_ = 1, position_ = 0;
    int lastPainted_ = -1;
    int untilClockCheck_ = 0;
    int minimumDurationMs_ = kDefaultMinimumDurationMs;
    bool open_ = false;
    bool visible_ = true;
};

} // namespace brenmoor
