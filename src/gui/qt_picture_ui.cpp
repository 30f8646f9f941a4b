/*
 * Adapts widgets to what the picture commands ask for: the size question goes to a modal dialog,
 * the title edit to a callback, and the window is raised or kept painting on request.
 */
#include "gui/qt_picture_ui.h"

#include "gui/resize_image_dialog.h"

#include <QCoreApplication>

namespace brenmoor {

QtPictureUi::QtPictureUi(QWidget* window, LabelEdit startLabelEdit, HelpHandler onHelp)
    : window_(window), startLabelEdit_(std::move(startLabelEdit)), onHelp_(std::move(onHelp))
{
}

std::optional<PictureSize> QtPictureUi::chooseSize(const ResizeChoice& model)
{
    return ResizeImageDialog::choose(model, window_, onHelp_);
}

void QtPictureUi::startLabelEdit(TreeItem* item)
{
    if (startLabelEdit_)
        startLabelEdit_(item);
}

void QtPictureUi::bringToFront()
{
    // window_ becomes null once the widget is destroyed, so a late call does nothing.
    if (!window_)
        return;
    QWidget* top = window_->window();
    top->raise();
    top->activateWindow();
}

void QtPictureUi::whileEditorRuns()
{
    // Repaints only: clicks and keys wait until the edited picture has been taken back.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace brenmoor
