/*
 * Shows progress for long work, but creates the window only once the work has lasted the minimum
 * duration. ProgressDialogSink keeps text, range and position itself, so calls made before the
 * window exists are not lost; makeDialog copies them into it. Each position change goes through
 * advanced, which either checks whether the window is due or repaints the bar. open starts a run
 * from zero and close ends it.
 */
#include "gui/progress_dialog.h"

#include "common/program.h"
#include "gui/dialog_units.h"

#include <QLabel>
#include <QProgressBar>

namespace brenmoor {

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint)
{
    setWindowTitle(kProgramName);
    setObjectName(QStringLiteral("dialog199"));
    const DialogUnits units(font());
    setFixedSize(units.size(209, 39));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("ctl1100"));
    label_->setGeometry(units.rect(7, 3, 195, 18));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setWordWrap(false);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ctl1098"));
    bar_->setGeometry(units.rect(7, 24, 195, 10));
    bar_->setTextVisible(false);
}

void ProgressDialogSink::open(const QString& text)
{
    dialog_.reset();
    text_ = text;
    low_ = high_ = position_ = 0;
    step_ = 1;
    // No real pixel is -1, so the next repaintSoon is sure to draw.
    lastPainted_ = -1;
    untilClockCheck_ = 0;
    open_ = true;
    sinceOpen_.start();
    if (minimumDurationMs_ <= 0)
        makeDialog();
}

// Creates the window early if a run is open; without one the result is null.
ProgressDialog* ProgressDialogSink::dialog()
{
    if (open_ && !dialog_)
        makeDialog();
    return dialog_.get();
}

void ProgressDialogSink::makeDialog()
{
    dialog_ = std::make_unique<ProgressDialog>();
    dialog_->label()->setText(text_);
    dialog_->bar()->setRange(low_, high_);
    lastPainted_ = -1;
    if (visible_) {
        dialog_->show();
        dialog_->repaint();
    }
    repaintSoon();
}

void ProgressDialogSink::setText(const QString& text)
{
    text_ = text;
    if (dialog_) {
        dialog_->label()->setText(text_);
        if (visible_)
            dialog_->label()->repaint();
    }
}

void ProgressDialogSink::setRange(int low, int high)
{
    low_ = low;
    high_ = high;
    lastPainted_ = -1;
    if (dialog_)
        dialog_->bar()->setRange(low, high);
}

void ProgressDialogSink::setStep(int step)
{
    step_ = step;
}

void ProgressDialogSink::setPosition(int position)
{
    position_ = position;
    advanced();
}

void ProgressDialogSink::stepIt()
{
    // A bar that reaches its end starts again, as the Windows bar does.
    position_ += step_;
    if (position_ > high_)
        position_ = low_ + (position_ - high_);
    advanced();
}

void ProgressDialogSink::close()
{
    dialog_.reset();
    open_ = false;
}

void ProgressDialogSink::advanced()
{
    if (dialog_) {
        repaintSoon();
        return;
    }
    // Until the window is due, the clock is read once in a while, not per record.
    if (!open_ || --untilClockCheck_ > 0)
        return;
    // The counter starts a run at 0, so the first advance reads the clock and after that every
    // 64th does.
    untilClockCheck_ = 64;
    if (sinceOpen_.elapsed() >= minimumDurationMs_)
        makeDialog();
}

void ProgressDialogSink::repaintSoon()
{
    if (!dialog_)
        return;
    QProgressBar* bar = dialog_->bar();
    // The bar is touched per visible pixel of progress, not per record: setValue
    // rebuilds the bar's text and schedules a paint every time it is called.
    const int span = high_ - low_;
    const int width = qMax(1, bar->width());
    // With range 0 to 10000 and a bar 200 wide, position 49 gives pixel 0 and 50 gives pixel 1, so
    // about 50 records share one paint. The product is formed in 64 bits because a large range
    // times the width could overflow int; an empty range gives pixel 0.
    const int pixel = span > 0 ? int(qint64(qBound(low_, position_, high_) - low_) * width / span) : 0;
    if (pixel == lastPainted_)
        return;
    lastPainted_ = pixel;
    bar->setValue(qBound(low_, position_, high_));
    if (visible_)
        bar->repaint();
}

} // namespace brenmoor
