// MainWindow: the controls of dialog 102 at their places, the anchor layout on
// resize, and the divider drag.

#include "gui/main_window.h"

#include "app/workspace.h"
#include "gui/art.h"
#include "gui/desktop_app.h"
#include "gui/dialog_units.h"
#include "gui/note_edit.h"
#include "gui/note_tree_model.h"
#include "gui/note_tree_view.h"
#include "gui/picture_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace brenmoor {

namespace {

// Builds the widgets of dialog 102 from one table, places them in dialog units and keeps them
// placed as the client area or the divider changes. buildControls turns table rows into child
// widgets and files them by id in controls_; initialiseLayout then records their rectangles as the
// starting state of layout_, so it has to run second. From then on relayout asks layout_ for new
// rectangles and applyLayout hands them to the widgets and refreshes divider_. The mouse handler
// tests against divider_, moves only the divider widget during a drag, and lays the panes out on
// release.
enum class Kind {
    GroupBox,
    CaptionFrame,
    Static,
    DropList,
    Tree,
    NoteEditor,
    Frame,
    VScroll,
    HScroll,
    CheckBox,
    Button,
    ReadOnlyEdit,
    Bitmap,
    Divider,
    EtchedFrame,
};

// One row of the template. Position and size are in dialog units, and "&" in the text marks the
// mnemonic. Only the kinds GroupBox, Static, CheckBox and Button show their text. The id becomes
// the key in controls_, so it must be unique, and the kind must match the casts made by id
// elsewhere: 1009 and 1008, for instance, are cast to QComboBox without a check.
struct ControlSpec {
    int id;
    Kind kind;
    const char* text;
    int x, y, width, height;
    bool hidden;
};

// Dialog 102, in template order. The hidden trees 1060, 1062 and 1063 are the
// core's own (holdingTree, privateTree, the TreeClipboard) and have no widget.
const ControlSpec kControls[] = {
    {1122, Kind::GroupBox, "", 41, 0, 104, 19, false},
    {1096, Kind::Static, "&Display", 44, 7, 27, 8, false},
    {1009, Kind::DropList, "", 72, 5, 72, 178, false},
    {1118, Kind::CaptionFrame, "", 3, 5, 31, 15, false},
    {1095, Kind::Static, "&Tree", 4, 10, 26, 8, false},
    {1002, Kind::Tree, "", 2, 20, 140, 146, false},
    {1049, Kind::Static, "&Attached Note", 159, 10, 61, 8, true},
    {1003, Kind::NoteEditor, "", 156, 20, 196, 72, true},
    {1050, Kind::Static, "&Attached Picture", 159, 10, 61, 8, false},
    {1057, Kind::Frame, "", 156, 20, 187, 64, false},
    {1048, Kind::VScroll, "", 343, 20, 8, 64, false},
    {1047, Kind::HScroll, "", 155, 83, 187, 8, false},
    {1093, Kind::GroupBox, "Item Properties", 155, 97, 114, 69, false},
    {1004, Kind::CheckBox, "&Private Note", 160, 105, 52, 12, false},
    {1005, Kind::CheckBox, "&Read Only", 218, 105, 46, 12, false},
    {1044, Kind::GroupBox, "&Item Category", 160, 117, 104, 44, false},
    {1008, Kind::DropList, "", 167, 129, 90, 157, false},
    {1014, Kind::Button, "Edit &Categories", 167, 144, 60, 12, false},
    {1097, Kind::GroupBox, "Item Information", 274, 97, 79, 69, false},
    {1051, Kind::Static, "Attached Note :", 278, 106, 56, 8, false},
    {1053, Kind::Static, "Record Size", 277, 118, 40, 8, false},
    {1052, Kind::ReadOnlyEdit, "", 321, 118, 27, 12, false},
    {1054, Kind::Static, "Word Count", 277, 130, 40, 8, false},
    {1061, Kind::ReadOnlyEdit, "", 315, 130, 33, 12, false},
    {1055, Kind::ReadOnlyEdit, "", 321, 130, 27, 12, false},
    {1056, Kind::Static, "Attached Picture :", 278, 106, 59, 8, false},
    {1058, Kind::Static, "Image Size", 277, 130, 36, 8, false},
    {1070, Kind::Bitmap, "", 342, 3, 7, 12, true},
    {1116, Kind::Divider, "", 147, 0, 3, 167, false},
    {1120, Kind::CaptionFrame, "", 157, 5, 65, 15, false},
    {1136, Kind::EtchedFrame, "", 339, 2, 12, 15, true},
};

// Statics whose mnemonic moves the focus to the control they name.
const std::pair<int, int> kBuddies[] = {{1096, 1009}, {1095, 1002}, {1049, 1003}, {1050, 1057}};

// Id 1002 becomes "ctl1002", a name by which findChild or a style sheet can reach the widget.
QString objectNameFor(int id)
{
    return QStringLiteral("ctl%1").arg(id);
}

// The longest text a read-only box of the pane shows: a record size, a word count,
// the largest picture size.
const std::pair<int, const char*> kBoxContents[] = {{1052, "99999"}, {1055, "99999"}, {1061, "800 x 500"}};

// The template was laid out for a narrow font. In a wider one a caption would be cut
// off, so the horizontal unit grows until every caption and box text fits; the window
// keeps its proportions.
DialogUnits FittingUnits(const QFont& font, const QStyle* style)
{
    const DialogUnits units(font);
    const QFontMetrics metrics(font);
    // The "&" marks are not drawn, so they must not count towards the caption's width.
    const auto shown = [](const char* text) { return QString::fromUtf8(text).remove(QLatin1Char('&')); };
    int baseX = units.baseX();
    // Raises baseX to the smallest value at which widthUnits hold the given pixels, a unit being a
    // quarter of baseX. The division rounds up: 61 pixels in 40 units give (244 + 39) / 40 = 7,
    // and 40 units are then 70 pixels, where a base of 6 would give only 60. baseX never shrinks,
    // so the most demanding control decides for the whole dialog.
    const auto fit = [&baseX](int pixels, int widthUnits) {
        if (widthUnits > 0)
            baseX = std::max(baseX, (4 * pixels + widthUnits - 1) / widthUnits);
    };
    QLineEdit probe;
    probe.setFont(font);
    // QLineEdit's size hint is 17 widths of "x" plus its frame and margins, so taking the 17
    // widths away leaves just the part that the text cannot use.
    const int boxChrome =
        probe.sizeHint().width() - 17 * QFontMetrics(font).horizontalAdvance(QLatin1Char('x'));
    const int checkChrome = style->pixelMetric(QStyle::PM_IndicatorWidth) + 3 + 2; // box, spacing, margin
    const int buttonChrome = 2 * style->pixelMetric(QStyle::PM_ButtonMargin) + 4;
    // Each kind adds what its style draws around the caption. Kinds left to the default either
    // show no caption or are measured by their sample contents below.
    for (const ControlSpec& entry : kControls) {
        const int text = metrics.horizontalAdvance(shown(entry.text));
        switch (entry.kind) {
        case Kind::Static:
            fit(text, entry.width);
            break;
        case Kind::CheckBox:
            fit(text + checkChrome, entry.width);
            break;
        case Kind::Button:
            fit(text + buttonChrome, entry.width);
            break;
        case Kind::GroupBox:
            // An untitled box has no caption to fit, so the 12 pixels of allowance must not count
            // for it.
            if (!QString::fromUtf8(entry.text).isEmpty())
                fit(text + 12, entry.width); // the caption sits 4 pixels in, with 2 pixels of padding
            break;
        default:
            break;
        }
    }
    // The read-only boxes have an empty text in the table, so they are measured by the sample
    // contents instead.
    for (const auto& [id, content] : kBoxContents)
        for (const ControlSpec& entry : kControls)
            if (entry.id == id)
                fit(metrics.horizontalAdvance(QString::fromUtf8(content)) + boxChrome, entry.width);
    // Only the horizontal base is widened; the vertical one stays the font's own.
    return DialogUnits(baseX, units.baseY());
}

} // namespace

// Worked out afresh from the current font and style at each call. buildControls and
// initialiseLayout both call it, so the font must not change between them, or the template's
// client size would no longer match the rectangles of the controls.
DialogUnits MainWindow::dialogUnits() const
{
    return FittingUnits(font(), style());
}

// The order matters here. The tree model exists before the loop because the tree view is built on
// it, and the stacking, the buddies and the scroll bars come after the loop because they look
// widgets up in controls_. All widgets are children of client_, which owns them; the map and the
// member pointers only refer to them.
void MainWindow::buildControls()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    const DialogUnits units = dialogUnits();
    Workspace& ws = workspace();

    treeModel_ = std::make_unique<NoteTreeModel>(&ws.document().visibleTree());

    for (const ControlSpec& entry : kControls) {
        const QString text = QString::fromUtf8(entry.text);
        // The template's rectangle in pixels. Only the drop lists change it before it is applied.
        QRect rect = units.rect(entry.x, entry.y, entry.width, entry.height);
        QWidget* widget = nullptr;
        switch (entry.kind) {
        case Kind::GroupBox:
            widget = new QGroupBox(text, client_);
            break;
        case Kind::CaptionFrame: {
            // An empty group box around the caption of a pane only places it; drawn
            // as a frame it would make the caption look like a button.
            auto* frame = new QFrame(client_);
            frame->setFrameStyle(QFrame::NoFrame);
            widget = frame;
            break;
        }
        case Kind::Static: {
            auto* label = new QLabel(text, client_);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case Kind::DropList: {
            auto* combo = new QComboBox(client_);
            combo->setEditable(false);
            // The template's height is the dropped list's; the closed box keeps its own.
            const int closed = combo->sizeHint().height();
            // The rows that fit below the closed box, but at least 3. With a rectangle of 300
            // pixels, a closed box of 24 and a font height of 16, that is 276 / 16 = 17 rows. The
            // inner qMax keeps the divisor from being zero.
            combo->setMaxVisibleItems(
                qMax(3, (rect.height() - closed) / qMax(1, combo->fontMetrics().height())));
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // With the template's full height the closed combo 1009 would lie over the tree below
            // it.
            rect.setHeight(closed);
            widget = combo;
            break;
        }
        case Kind::Tree:
            treeView_ = new NoteTreeView(ws, *treeModel_, client_);
            widget = treeView_;
            break;
        case Kind::NoteEditor:
            noteEdit_ = new NoteEdit(ws.ui(), client_);
            widget = noteEdit_;
            break;
        case Kind::Frame:
            pictureView_ = new PictureView(client_);
            widget = pictureView_;
            break;
        case Kind::VScroll:
            widget = new QScrollBar(Qt::Vertical, client_);
            break;
        case Kind::HScroll:
            widget = new QScrollBar(Qt::Horizontal, client_);
            break;
        case Kind::CheckBox:
            widget = new QCheckBox(text, client_);
            break;
        case Kind::Button: {
            auto* button = new QPushButton(text, client_);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case Kind::ReadOnlyEdit: {
            auto* edit = new QLineEdit(client_);
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignLeft);
            widget = edit;
            break;
        }
        case Kind::Bitmap: {
            // The hidden-private indicator, shown while private notes are hidden.
            auto* label = new QLabel(client_);
            label->setAlignment(Qt::AlignCenter);
            label->setPixmap(art::Bitmap(art::kPrivateHidden));
            label->setToolTip(QStringLiteral("Private notes are hidden"));
            widget = label;
            break;
        }
        case Kind::Divider: {
            auto* frame = new QFrame(client_);
            frame->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            frame->setEnabled(false);
            // The window itself takes the mouse over the divider (its drag).
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = frame;
            break;
        }
        case Kind::EtchedFrame: {
            // The frame of the hidden-private indicator: an etched line, shown with it.
            auto* frame = new QFrame(client_);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            frame->setLineWidth(1);
            widget = frame;
            break;
        }
        }
        widget->setObjectName(objectNameFor(entry.id));
        widget->setGeometry(rect);
        // Only the starting state; the note pane and the private indicator switch visibility later
        // through controls_.
        if (entry.hidden)
            widget->hide();
        controls_[entry.id] = widget;
    }
    // Group boxes and frames only surround; the controls inside stay on top of them.
    for (const ControlSpec& entry : kControls)
        if (entry.kind == Kind::GroupBox || entry.kind == Kind::CaptionFrame ||
            entry.kind == Kind::EtchedFrame || entry.kind == Kind::Divider)
            controls_[entry.id]->lower();
    for (const auto& [label, buddy] : kBuddies)
        static_cast<QLabel*>(controls_[label])->setBuddy(controls_[buddy]);

    displayCombo_ = static_cast<QComboBox*>(controls_[1009]);
    categoryCombo_ = static_cast<QComboBox*>(controls_[1008]);
    // Both bars come after the picture view in the table, so they can be handed over only once the
    // loop is done.
    pictureView_->setScrollBars(static_cast<QScrollBar*>(controls_[1047]),
                                static_cast<QScrollBar*>(controls_[1048]));
    // The view and its bars appear with a picture note only.
    pictureView_->ClearPicture();
    treeModel_->setIconProvider([](int image) { return QIcon(art::NoteImage(image)); });
    // Group boxes carry their caption on the frame line, as the dialog template's
    // group boxes do; check boxes keep their labels inside the template's widths.
    client_->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 4px;"
        " padding: 0 2px; }"
        "QGroupBox[title=\"\"] { margin-top: 0; }"
        "QCheckBox { spacing: 3px; }"));
    // Without tracking, moves arrive only while a button is held, and the resize cursor could not
    // appear before the drag begins.
    client_->setMouseTracking(true);
    client_->installEventFilter(this);
}

// Takes the rectangles buildControls gave the widgets as the reference for all later layouts. A
// rule that names an id absent from the table makes controls_.at throw.
void MainWindow::initialiseLayout()
{
    const DialogUnits units = dialogUnits();
    const QSize clientSize = units.size(354, 168);
    // The client area cannot be made smaller than the template's 354 x 168 units.
    client_->setMinimumSize(clientSize);
    std::vector<Edges> initial;
    const auto& rules = MainWindowAnchorRules();
    initial.reserve(rules.size());
    // initial is filled in the order of the rules, and applyLayout pairs rectangles and rules by
    // the same index. The right and bottom edges are exclusive, unlike QRect::right(): left 10 and
    // width 30 give 40, not 39.
    for (const AnchorRule& rule : rules) {
        const QRect r = controls_.at(rule.control)->geometry();
        initial.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    const QRect d = controls_.at(1116)->geometry();
    divider_ = {d.left(), d.top(), d.left() + d.width(), d.top() + d.height()};
    // The size passed is the template's and not client_'s current one, because the recorded
    // rectangles belong to the template's size.
    layout_.initialise(rules, std::move(initial), divider_, clientSize.width(), clientSize.height());
}

// placed[i] belongs to the control of rules[i]; the loop ends with the shorter of the two lists.
void MainWindow::applyLayout(const std::vector<Edges>& placed)
{
    const auto& rules = layout_.rules();
    for (size_t i = 0; i < placed.size() && i < rules.size(); ++i) {
        const Edges& e = placed[i];
        controls_.at(rules[i].control)->setGeometry(e.left, e.top, e.width(), e.height());
    }
    // Read back from the widget after the move, so that hit tests use the place where the divider
    // really is.
    const QRect d = controls_.at(1116)->geometry();
    divider_ = {d.left(), d.top(), d.left() + d.width(), d.top() + d.height()};
}

// Does nothing until initialiseLayout has run, so a resize that arrives earlier is harmless to the
// controls.
void MainWindow::relayout()
{
    if (!layout_.initialised())
        return;
    applyLayout(layout_.layout(client_->width(), client_->height()));
}

// Also called at the end of a divider drag, where the panes change size though the client does
// not. The controls are placed first because the pane is redrawn for their new sizes, and the
// title is measured before it is refreshed.
void MainWindow::onClientResized()
{
    relayout();
    // The pane redraws itself for the new size; the title is measured again.
    Workspace& ws = workspace();
    if (ws.document().visibleTree().selectedItem())
        ws.ShowSelectedNote();
    updateTitleMeasure();
    ws.RefreshTitle();
}

// During a drag this is still the rectangle from before it, since divider_ is updated only by
// applyLayout.
QRect MainWindow::dividerRect() const
{
    return QRect(divider_.left, divider_.top, divider_.width(), divider_.height());
}

// The edges are left out, with two more pixels on the right: left 300 and right 309 accept x from
// 301 to 306.
bool MainWindow::dividerHit(const QPoint& pos) const
{
    return pos.x() > divider_.left && pos.x() < divider_.right - 2 && pos.y() > divider_.top &&
           pos.y() < divider_.bottom;
}

// Returns true when the event belongs to the drag and goes no further. Only mouse events may be
// passed in, because the cast and the position are taken before the type is looked at.
bool MainWindow::handleClientMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // buttons() must be the left button alone, so a press while another button is held, or
        // with a modifier key, starts no drag.
        if (mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton &&
            mouse->modifiers() == Qt::NoModifier && dividerHit(pos)) {
            draggingDivider_ = true;
            dragX_ = divider_.left;
            return true;
        }
        return false;
    case QEvent::MouseMove:
        if (draggingDivider_) {
            // Qt keeps sending moves to the pressed widget even outside its area, so the position
            // has to be clamped.
            dragX_ = layout_.clampDragX(pos.x(), client_->width());
            QWidget* divider = controls_.at(1116);
            // Only the divider line follows the mouse; the other controls wait for the release.
            divider->move(dragX_, divider->y());
            client_->setCursor(Qt::SizeHorCursor);
            hoverDivider_ = true;
            return true;
        }
        // hoverDivider_ remembers that the cursor is set, so it changes only on entering or
        // leaving the divider and not at every move.
        if (dividerHit(pos)) {
            if (!hoverDivider_) {
                client_->setCursor(Qt::SizeHorCursor);
                hoverDivider_ = true;
            }
        } else if (hoverDivider_) {
            client_->unsetCursor();
            hoverDivider_ = false;
        }
        return false;
    case QEvent::MouseButtonRelease:
        // Releasing a different button leaves the drag running.
        if (draggingDivider_ && mouse->button() == Qt::LeftButton) {
            draggingDivider_ = false;
            const int width = client_->width();
            const int x = layout_.clampDragX(pos.x(), width);
            // The position is kept in thousandths of the client width, rounded down: x 294 in a
            // width of 708 gives 415. A zero width stores 0 instead of dividing by it.
            layout_.setDividerPosition(width > 0 ? x * 1000 / width : 0);
            applyLayout(layout_.layoutAtDivider(x, width, client_->height()));
            onClientResized();
            // divider_ is up to date by now. If clamping stopped the divider short of the mouse,
            // the pointer is no longer over it and gets its normal cursor back.
            if (!dividerHit(pos)) {
                client_->unsetCursor();
                hoverDivider_ = false;
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace brenmoor
