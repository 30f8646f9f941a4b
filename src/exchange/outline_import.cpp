/*
 * Reads an OPML file and inserts its outlines as a branch of new notes. ImportOutlineCommand asks
 * for the file; ImportOutlineFile reads it within the limits, loads pictures, splits long notes
 * and counts the result, all on the outline in memory. Only then does CreateBranch insert the
 * notes, inside one history step, so refusals up to that point have nothing to undo. What had to
 * be altered along the way is gathered into a single message at the end.
 */
#include "exchange/outline_import.h"

#include "common/ports.h"
#include "common/program.h"
#include "exchange/opml_reader.h"
#include "exchange/outline_split.h"
#include "exchange/picture_png.h"
#include "storage/bounded_read.h"
#include "tree/core_context.h"
#include "tree/edit_history.h"
#include "tree/notes_document.h"
#include "tree/tree_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <utility>

namespace brenmoor {

namespace {

constexpr qint64 kMaxPictureFileBytes = 4 * 1024 * 1024;

// The wait cursor while the file is read and the notes are made; off again before
// any message.
class BusyCursor {
public:
    explicit BusyCursor(Ui& ui) : ui_(ui) { ui_.setBusy(true); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    // May run more than once: an early release clears busy_, so the destructor does not switch the
    // busy state off again.
    void release()
    {
        if (busy_)
            ui_.setBusy(false);
        busy_ = false;
    }

private:
    Ui& ui_;
    bool busy_ = true;
};

void Tell(CoreContext& ws, const QString& text, Ui::Icon icon)
{
    ws.ui().message(text, kProgramName, icon, Ui::Buttons::Ok);
}

// Returns 0, the count of notes made, so that a caller can report and leave in one statement.
int ShowRefusal(CoreContext& ws, const QString& path, const QString& reason)
{
    Tell(ws,
         QStringLiteral("The outline file %1 cannot be imported.\n%2\nNothing was changed.")
             .arg(QDir::toNativeSeparators(path), reason),
         Ui::Icon::Exclamation);
    return 0;
}

// A url that names a file directly beside the outline file, and nothing else.
bool IsPlainFileName(const QString& name)
{
    // Separators would lead to another folder, and a colon can begin a drive path or a stream name
    // on Windows. "a.png" passes, "../a.png" and "c:a.png" do not.
    static const QString kForbidden = QStringLiteral("/\\:");
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (kForbidden.contains(c) || c.unicode() < 0x20)
            return false;
    return true;
}

// The node is changed only after the file was read and decoded; a failure before that leaves it a
// text note with its body. On success the body is dropped, since a picture note is created without
// text.
bool LoadPicture(const QDir& folder, OutlineNode& node)
{
    if (!IsPlainFileName(node.pictureFile))
        return false;
    QByteArray png;
    if (ReadBoundedFile(folder.filePath(node.pictureFile), kMaxPictureFileBytes, &png) != BoundedRead::Ok)
        return false;
    PngPicture picture;
    QString error;
    if (!DecodePicturePng(png, &picture, &error))
        return false;
    node.isPicture = true;
    node.pictureWidth = picture.width;
    node.pictureHeight = picture.height;
    node.pictureData = picture.packed;
    node.body.clear();
    return true;
}

// The pictures of the outline's picture outlines; returns how many could not be read
// (those stay text notes).
int ResolvePictures(Outline& outline, const QDir& folder)
{
    int unreadable = 0;
    ForEachOutlineNode(outline, [&](OutlineNode& node, int) {
        if (!node.pictureFile.isEmpty() && !LoadPicture(folder, node))
            ++unreadable;
    });
    return unreadable;
}

// Creates one note of the import as the last child of parent (null: the top level)
// with the given sibling order, inheriting the private flag and category as a new
// note does.
TreeItem* CreateImportedNote(CoreContext& ws, TreeItem* parent, const OutlineNode& node, qint32 siblingOrder,
                             qint32 topLevelCategory)
{
    NotesDocument& document = ws.document();
    NoteRecord record;
    record.title = node.title;
    // The parent is read from the store, so a sub-note created later in the same import picks up
    // the flag through the chain of notes above it.
    if (parent)
        record.isPrivate = document.mainStore().at(parent->data()).isPrivate;
    record.category = topLevelCategory;
    if (node.isPicture) {
        record.isPicture = 1;
        // Copies the bytes, so the record does not share the outline's buffer.
        record.pictureData = QByteArray(node.pictureData.constData(), node.pictureData.size());
        record.pictureWidth = node.pictureWidth;
        record.pictureHeight = node.pictureHeight;
    } else {
        record.setText(NoteTextFromBody(node.body));
    }
    record.siblingOrder = siblingOrder;
    return document.InsertNote(document.visibleTree(), parent, std::move(record));
}

// Creates the outline's notes after anchor; returns the first top-level one.
TreeItem* CreateBranch(CoreContext& ws, const Outline& outline, TreeItem* anchor)
{
    NotesDocument& document = ws.document();
    NoteTree& tree = document.visibleTree();
    TreeItem* parent = anchor ? anchor->parent() : nullptr;
    const qint32 anchorOrder = anchor ? document.mainStore().at(anchor->data()).siblingOrder : 0;
    // Without a parent the notes take the category being filtered on; below a parent they take
    // that of its topmost ancestor.
    qint32 category = ws.filterCategory();
    if (parent) {
        const TreeItem* top = parent;
        while (top->parent())
            top = top->parent();
        category = document.mainStore().at(top->data()).category;
    }

    std::vector<TreeItem*> created; // the top-level notes of the import
    NoteTree::BulkUpdate bulk(tree);
    struct Pending {
        const OutlineNode* node;
        TreeItem* parent;
        qint32 order;
    };
    // Top-level notes of the import all take the anchor's order + 5, so that one stable
    // sort puts them, in file order, right after the anchor; sub-notes are created in
    // order, numbered as the renumbering would number them.
    std::vector<Pending> pending;
    // Pushed in reverse because the last entry is taken first, which makes creation follow file
    // order.
    for (auto it = outline.notes.rbegin(); it != outline.notes.rend(); ++it)
        pending.push_back({&*it, parent, anchorOrder + 5});
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        TreeItem* item = CreateImportedNote(ws, next.parent, *next.node, next.order, category);
        if (!item) {
            // Every limit was checked before; should the document still refuse a note,
            // the import takes back what it made: all or nothing.
            for (TreeItem* made : created)
                document.RemoveBranch(tree, made);
            return nullptr;
        }
        // Sub-notes have a note of this import as parent, so an equal parent marks a top-level
        // one. Only these need listing, since removing a branch takes its sub-notes along.
        if (next.parent == parent)
            created.push_back(item);
        const auto& children = next.node->children;
        // For two children this pushes the second with order 32, then the first with order 16. The
        // first is popped next, and its own sub-notes are created before the second.
        for (size_t row = children.size(); row-- > 0;)
            pending.push_back({&children[row], item, qint32(16 * (row + 1))});
    }
    // With siblings at 16, 32 and 48 and the anchor at 32, the imported notes hold 37 and sort
    // between 32 and 48. Renumbering must follow the sort, as it replaces these equal orders with
    // distinct ones.
    ws.treeCommands().SortChildren(tree, parent);
    ws.treeCommands().RenumberChildren(tree, parent);
    return created.empty() ? nullptr : created.front();
}

QString Counted(int count, const char* one, const char* many)
{
    return QString::fromLatin1(count == 1 ? one : many).arg(count);
}

} // namespace

int ImportOutlineFile(CoreContext& ws, const QString& path, TreeItem* anchor)
{
    BusyCursor busy(ws.ui());
    // Refusals go through here so that the busy state ends before the message opens.
    const auto Refuse = [&](CoreContext& context, const QString& file, const QString& reason) {
        busy.release();
        return ShowRefusal(context, file, reason);
    };
    // An anchor outside the visible tree is dropped, and the branch then goes to the top level.
    if (anchor && !ws.document().visibleTree().contains(anchor))
        anchor = nullptr;
    QByteArray bytes;
    QString reason;
    switch (ReadBoundedFile(path, kMaxOutlineFileBytes, &bytes, &reason)) {
    case BoundedRead::Ok:
        break;
    case BoundedRead::CannotOpen:
        return Refuse(ws, path, QStringLiteral("It cannot be opened: %1.").arg(reason));
    case BoundedRead::NotRegularFile:
        return Refuse(ws, path, QStringLiteral("It is not a file."));
    case BoundedRead::TooLarge:
        return Refuse(ws, path,
                      QStringLiteral("It is larger than any outline file could be (over %1 MB).")
                          .arg(kMaxOutlineFileBytes / (1024 * 1024)));
    case BoundedRead::ReadError:
        return Refuse(ws, path, QStringLiteral("It cannot be read: %1.").arg(reason));
    }

    // Clamped at 0, so a database at or over its limit gives no negative limit to the reader.
    const int room = std::max(0, NotesDocument::kMaxNotes - ws.document().noteCount());
    OpmlLimits limits;
    limits.maxNotes = room;
    // The branch starts at the anchor's level, so the anchor's depth comes off the levels the file
    // may use.
    limits.maxLevels = NotesDocument::kMaxLevels - (anchor ? NoteTree::depth(anchor) : 0);
    OpmlReadResult read = ReadOpml(bytes, limits);
    if (!read.ok)
        return Refuse(ws, path, read.error);

    const int unreadablePictures = ResolvePictures(read.outline, QFileInfo(path).absoluteDir());
    // Runs after the pictures are resolved: notes that became pictures are not split, while those
    // left as text can be.
    const SplitCounts split = SplitLongNotes(read.outline);
    // Counted after the split because parts are notes too. With room for 3, a file of 3 notes fits
    // the reader's limit, but if one splits in two it makes 4 and is refused below.
    const int count = OutlineNoteCount(read.outline);
    if (count == 0)
        return Refuse(ws, path, QStringLiteral("It holds no outlines."));
    if (count > room)
        return Refuse(ws, path,
                      QStringLiteral("It makes %1 notes, and the database has room for %2 more: a database "
                                     "holds at most 10,000 notes.")
                          .arg(count)
                          .arg(room));

    TreeItem* first = nullptr;
    {
        // The whole branch is one step.
        EditHistory::Step step(ws.document().history(), QStringLiteral("Import Outline"));
        // Runs inside the step, which closes at the end of this block, before any message is
        // shown.
        first = CreateBranch(ws, read.outline, anchor);
        if (first) {
            ws.document().SetModified(true);
            ws.document().visibleTree().selectItem(first);
        }
    }
    if (!first)
        return Refuse(ws, path, QStringLiteral("A note of it could not be created."));

    QStringList notes;
    if (read.lossyNotes > 0)
        notes << Counted(read.lossyNotes,
                         "%1 note held characters a handheld cannot store; they were replaced by \"?\".",
                         "%1 notes held characters a handheld cannot store; they were replaced by \"?\".");
    if (read.flattenedNotes > 0)
        notes << Counted(read.flattenedNotes,
                         "%1 note lay deeper than the 20 levels notes can be nested; it was placed at the "
                         "deepest level.",
                         "%1 notes lay deeper than the 20 levels notes can be nested; they were placed at "
                         "the deepest level, in file order.");
    if (split.splitNotes > 0)
        notes << Counted(split.splitNotes, "%1 note was longer than a note can be and was split into parts.",
                         "%1 notes were longer than a note can be and were split into parts.");
    if (split.cutTitles > 0)
        notes << Counted(split.cutTitles,
                         "%1 title was longer than 13,824 characters; the rest of it begins its note's "
                         "text.",
                         "%1 titles were longer than 13,824 characters; the rest of each begins its "
                         "note's text.");
    if (unreadablePictures > 0)
        notes << Counted(unreadablePictures,
                         "%1 picture could not be read from a PNG file beside the outline and was "
                         "imported as a text note.",
                         "%1 pictures could not be read from PNG files beside the outline and were "
                         "imported as text notes.");
    // Released by hand, because the destructor would run only after Tell has returned.
    busy.release();
    if (!notes.isEmpty())
        Tell(ws, notes.join(QLatin1Char('\n')), Ui::Icon::Information);
    return count;
}

int ImportOutlineCommand(CoreContext& ws)
{
    Ui::FileChoice choice;
    choice.defaultExtension = QStringLiteral("opml");
    choice.filter =
        QStringLiteral("Outline Files (*.opml)|*.opml|XML Files (*.xml)|*.xml|All Files (*.*)|*.*||");
    choice.mustExist = true;
    const std::optional<QString> path = ws.ui().chooseOpenFile(choice);
    // A cancelled dialog also returns 0, but without a message.
    if (!path || path->isEmpty())
        return 0;
    return ImportOutlineFile(ws, *path, ws.document().visibleTree().selectedItem());
}

} // namespace brenmoor
