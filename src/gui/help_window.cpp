/*
 * Turns numeric help contexts into bundled HTML pages and shows them in a browser window. A number
 * is looked up in one topic table, the topic becomes a qrc URL, and the browser loads it; the
 * browser's own signals then refresh the window title and the Back and Forward buttons. The table
 * is built on first use and serves both the lookup and the list of mapped contexts, so a new entry
 * reaches both at once.
 */
#include "gui/help_window.h"

#include "gui/art.h"
#include "gui/commands.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <map>

namespace brenmoor {

namespace {

const QString kContents = QStringLiteral("contents.html");

const std::map<int, QString>& ContextTopics()
{
    using namespace command;
    // The lambda runs once, on the first call; later calls get a reference to the same finished
    // map.
    static const std::map<int, QString> topics = [] {
        std::map<int, QString> map;
        // Adds the control base to each id, so 1116 is stored as 0x10000 + 1116 = 0x1045C. An id
        // listed twice keeps the topic assigned last, without any warning.
        auto controls = [&map](std::initializer_list<int> ids, const char* topic) {
            for (int id : ids)
                map[kControlHelpBase + id] = QString::fromLatin1(topic);
        };
        // The separate base keeps a command apart from a control or dialog that has the same
        // number.
        auto commands = [&map](std::initializer_list<int> ids, const char* topic) {
            for (int id : ids)
                map[kCommandHelpBase + id] = QString::fromLatin1(topic);
        };
        // Windows: the main window (dialog 102), the About box (100) and the dialogs
        // that have no command of their own.
        controls({102, 1120, 1136}, "main_window.html");
        controls({1116}, "main_window.html#divider");
        controls({100}, "help_menu.html");
        controls({176, 1064}, "open_database.html");
        controls({134}, "database_info.html");
        controls({205}, "user_settings.html");
        controls({135}, "search.html");
        // The note tree and its labels.
        controls({1002, 1095, 1118}, "note_tree.html");
        // The note pane.
        controls({1003, 1049}, "note_pane.html");
        controls({1093}, "note_pane.html#properties");
        controls({1097, 1051, 1052, 1053, 1054, 1055, 1056, 1058, 1061}, "note_pane.html#information");
        controls({1004}, "private_notes.html#private");
        controls({1005}, "private_notes.html#readonly");
        controls({1070}, "private_notes.html#hide");
        // Categories: the Display filter, the item category and the category dialogs.
        controls({1009, 1096, 1122}, "categories.html#display");
        controls({1044, 1008}, "categories.html#item");
        controls({1014}, "categories.html#edit");
        // Pictures: the picture area and its scroll bars, the picture export dialog.
        controls({1050, 1057, 1047, 1048}, "pictures.html#view");
        controls({1081}, "pictures.html#export");
        // The export dialog of notes.
        controls({1073}, "export.html");

        commands({Open}, "open_database.html");
        commands({Save}, "file_menu.html#save");
        commands({SaveAs}, "file_menu.html#saveas");
        commands({SaveAndInstall}, "file_menu.html#saveinstall");
        commands({Exit}, "file_menu.html#exit");
        commands({NewNote, NewSubNote, NewSuperNote}, "edit_menu.html#new");
        commands({DeleteBranch}, "edit_menu.html#delete");
        commands({CopyItem, CopyBranch, CutBranch, PasteAsSuper, PasteAfter, PasteInto},
                 "edit_menu.html#clipboard");
        commands({ExpandAll, ExpandCurrent, CollapseAll, CollapseCurrent}, "view_menu.html");
        commands({DatabaseInfo}, "database_info.html");
        commands({SearchAll, SearchBranch, SearchBelow}, "search.html");
        commands({ImportNote}, "import.html");
        commands({ImportPicture}, "pictures.html#import");
        commands({Export}, "export.html");
        commands({ExportAs}, "outlines.html#export");
        commands({ImportOutline}, "outlines.html#import");
        commands({InstallOnHotSync, DontInstall}, "hotsync.html");
        commands({HidePrivate}, "private_notes.html#hide");
        commands({ChangePassword}, "private_notes.html#password");
        commands({UserSettings}, "user_settings.html");
        commands({HelpContents, Help, About}, "help_menu.html");
        return map;
    }();
    return topics;
}

} // namespace

QString HelpTopicForContext(int context)
{
    // Context 0 can't match an entry, since every key has a base added, so it takes the same
    // fallback as an unknown number.
    const auto& topics = ContextTopics();
    const auto found = topics.find(context);
    return found == topics.end() ? kContents : found->second;
}

QList<int> MappedHelpContexts()
{
    QList<int> contexts;
    // Map iteration yields each context once, in ascending order.
    for (const auto& [context, topic] : ContextTopics())
        contexts.append(context);
    return contexts;
}

QUrl HelpTopicUrl(const QString& topic)
{
    // The prefix has no colon, so the resource path has to supply it. QUrl takes the part after
    // "#" as the fragment: "edit_menu.html#delete" loads edit_menu.html and scrolls to the anchor
    // "delete".
    return QUrl(QStringLiteral("qrc") + art::ResourcePath(QStringLiteral("help/") + topic));
}

// Qt::Window makes this a top-level window even when a parent is given.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Brenmoor Help"));
    setWindowIcon(art::Icon(art::kProgramIcon));
    resize(640, 560);

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    back_ = new QPushButton(QStringLiteral("&Back"), this);
    forward_ = new QPushButton(QStringLiteral("&Forward"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    browser_ = new QTextBrowser(this);
    // Web links go to the desktop's browser, while links between the bundled pages still load in
    // place.
    browser_->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    // Going through setSource makes the contents page a normal history step, so Back returns to
    // the topic left.
    connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(HelpTopicUrl(kContents)); });
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // Closing only hides the window, as delete-on-close isn't set here; the main window keeps the
    // object and shows it again for the next request.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::historyChanged, this, &HelpWindow::updateButtons);
    // The signal comes after the page has loaded, so documentTitle() already belongs to the new
    // page. A page without a title gets the plain window title.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Brenmoor Help")
                                       : QStringLiteral("Brenmoor Help - ") + title);
    });
    // No history signal has arrived yet, so this first call is what disables both buttons while
    // there is nothing to go back or forward to.
    updateButtons();
}

void HelpWindow::showContext(int context)
{
    // The page is loaded before the window is shown, so a reopened window doesn't first appear
    // with its previous topic.
    browser_->setSource(HelpTopicUrl(HelpTopicForContext(context)));
    show();
    // show() does nothing for a window that is already visible, so one lying behind others needs
    // these two calls to come forward.
    raise();
    activateWindow();
}

void HelpWindow::updateButtons()
{
    back_->setEnabled(browser_->isBackwardAvailable());
    forward_->setEnabled(browser_->isForwardAvailable());
}

} // namespace brenmoor
