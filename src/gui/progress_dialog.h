#pragma once

// Dialog 199: the small window that shows how far a load or a save has come. It is
// driven from inside the work without running the event loop (no other command may
// run in the middle of a load or a save), so it repaints itself synchronously.

#include "common/ports.h"

#include <QDialog>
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

// The ProgressSink of the program: creates dialog 199 on open, destroys it on close.
class ProgressDialogSink : public ProgressSink {
public:
    void open(const QString& text) override;
    void setText(const QString& text) override;
    void setRange(int low, int high) override;
    void setStep(int step) override;
    void setPosition(int position) override;
    void stepIt() override;
    void close() override;

    ProgressDialog* dialog() const { return dialog_.get(); }
    // Off in tests and benchmarks that must not show windows.
    void setVisible(bool visible) { visible_ = visible; }

private:
    void repaintSoon();
    std::unique_ptr<ProgressDialog> dialog_;
    QString text_;
    int low_ = 0, high_ = 0, step_ = 1, position_ = 0;
    int lastPainted_ = -1;
    bool visible_ = true;
};

} // namespace brenmoor
