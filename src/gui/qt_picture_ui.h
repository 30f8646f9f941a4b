#pragma once

// The picture commands' port on real widgets: the ResizeImageDialog, the title edit
// of a new picture note, raising the window after the external editor, and keeping
// the window painted (but deaf to the user) while the editor runs.

#include "pictures/picture_ports.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brenmoor {

class QtPictureUi : public PictureUi {
public:
    using LabelEdit = std::function<void(TreeItem*)>;
    using HelpHandler = std::function<void(int)>;

    explicit QtPictureUi(QWidget* window, LabelEdit startLabelEdit = {}, HelpHandler onHelp = {});

    std::optional<PictureSize> chooseSize(const ResizeChoice& model) override;
    void startLabelEdit(TreeItem* item) override;
    void bringToFront() override;
    void whileEditorRuns() override;

private:
    QPointer<QWidget> window_;
    LabelEdit startLabelEdit_;
    HelpHandler onHelp_;
};

} // namespace brenmoor
