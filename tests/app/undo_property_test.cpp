// Random sequences of commands over a generated database: undoing them one by one
// passes through the very files saved after each, back to the original; redoing them
// all gives the file after the sequence again.

#include "undo_step_table.h"

#include "app/workspace_categories.h"
#include "categories/category_editor.h"
#include "exchange/outline_import.h"
#include "exchange/text_commands.h"
#include "pictures/bmp_builder.h"
#include "pictures/picture_codec.h"
#include "pictures/picture_flows.h"
#include "pictures/picture_ports.h"
#include "pictures/resize_choice.h"
#include "storage/sample_database.h"
#include "tree/keyboard_moves.h"
#include "tree/shown_outline.h"
#include "tree/tree_clipboard.h"

#include <map>
#include <random>
#include <set>
#include <string>

namespace brenmoor::test {
namespace {

using Random = std::mt19937;

int Below(Random& random, int bound)
{
    return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(random);
}

QByteArray Word(Random& random)
{
    static const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "ink", "map", "list", "todo"};
    return kWords[Below(random, 8)];
}

QByteArray PictureRows(Random& random)
{
    QByteArray rows(20 * 125, '\0');
    for (int at = 0; at < 40; ++at)
        rows[Below(random, int(rows.size()))] = char(Below(random, 256));
    return PackPicture(rows);
}

// A database of about 30 notes up to four levels deep, with private, read-only,
// expanded, picture and categorised notes.
std::vector<NoteSpec> GeneratedNotes(Random& random)
{
    std::vector<NoteSpec> notes;
    int depth = 0;
    int category = 0;
    for (int n = 0; n < 30; ++n) {
        depth = n == 0 ? 0 : std::max(0, std::min(depth + Below(random, 3) - 1, 3));
        if (depth == 0)
            category = Below(random, 4);
        quint8 flags = kFlagVisible;
        if (Below(random, 2) == 0)
            flags |= kFlagExpanded;
        if (Below(random, 8) == 0)
            flags |= kFlagReadOnly;
        const quint8 attributes = quint8((Below(random, 6) == 0 ? kAttrPrivate : 0) | category);
        const QByteArray title = "N" + QByteArray::number(n);
        if (Below(random, 10) == 0) {
            notes.emplace_back(depth, quint8(flags | kFlagPicture), attributes, title, QByteArray(), 160, 125,
                               PictureRows(random));
        } else {
            notes.emplace_back(depth, flags, attributes, title, "\r\n" + Word(random) + " " + Word(random));
        }
    }
    return notes;
}

QByteArray Bitmap(int width, int height, int stripe)
{
    BmpSpec form;
    form.width = width;
    form.height = height;
    form.pixel = [stripe](int x, int) { return (x / stripe) % 2 == 0; };
    return BuildBmp(form);
}

class DefaultSizePictureUi : public PictureUi {
public:
    std::optional<PictureSize> chooseSize(const ResizeChoice& model) override
    {
        return ResizeChoice::chosenSize(model.initialWidthIndex(), model.initialHeightIndex());
    }
};

class UndoPropertyTest : public UndoFixture {
public:
    Random random;

    // A note of the visible tree picked at random and selected (null: none shown).
    TreeItem* pickAndSelect()
    {
        TreeItem* item = pick();
        if (item)
            tree().selectItem(item);
        return item;
    }
    // A note the user can see (its ancestors expanded): selecting it changes nothing
    // that is saved.
    TreeItem* pick()
    {
        std::vector<TreeItem*> items;
        tree().forEach([&](TreeItem* item) {
            if (tree().isVisible(item))
                items.push_back(item);
            return true;
        });
        return items.empty() ? nullptr : items[size_t(Below(random, int(items.size())))];
    }
    // A category other than Unfiled picked at random (empty: there is none).
    QString someCategory(WorkspaceCategories& categories)
    {
        QStringList names = categories.editor().FillCategoryList();
        names.removeAll(QStringLiteral("Unfiled"));
        return names.isEmpty() ? QString() : names.at(Below(random, int(names.size())));
    }
    // Every note of the database has an id of its own and is shown by one item.
    std::string duplicateNoteIds() const
    {
        std::map<qint32, int> seen;
        for (const NoteTree* held :
             {&ws.document().visibleTree(), &ws.document().privateTree(), &ws.document().holdingTree()})
            held->forEach([&](TreeItem* item) {
                ++seen[ws.document().recordOf(*held, item).noteId];
                return true;
            });
        std::string twice;
        for (const auto& [noteId, count] : seen)
            if (count > 1)
                twice += std::to_string(noteId) + " ";
        return twice;
    }
    NoteRecord recordOf(const TreeItem* item) const
    {
        return ws.document().recordOf(ws.document().visibleTree(), item);
    }
    // The files the import and picture commands read.
    bool writeImportedFiles()
    {
        return dir.isValid() && writeFile(file(QStringLiteral("import.bmp")), Bitmap(100, 80, 4)) &&
               writeFile(file(QStringLiteral("edited-a.bmp")), Bitmap(160, 125, 3)) &&
               writeFile(file(QStringLiteral("edited-b.bmp")), Bitmap(160, 125, 5)) &&
               writeFile(file(QStringLiteral("import.txt")), "imported\nline two") &&
               writeFile(file(QStringLiteral("import.opml")),
                         R"(<opml version="2.0"><body><outline text="O" _note="o body">)"
                         R"(<outline text="O1"/><outline text="O2"/></outline></body></opml>)");
    }
    // The clipboard's content is the document's: a new one sees the last copy.
    TreeClipboard clipboard()
    {
        return TreeClipboard(ws, [this] { ws.RefreshTree(); });
    }
};

struct Operation {
    const char* name;
    std::function<void(UndoPropertyTest&)> run;
    // A command that one of the mixes leaves out (see Mix).
    enum class Kind { Any, Exchange, Hiding } kind = Kind::Any;
};

// The commands a sequence is made of; each picks its own note. A new command is one
// more entry.
const std::vector<Operation>& Operations()
{
    static const std::vector<Operation> operations = {
        {"New Note",
         [](UndoPropertyTest& t) {
             t.pickAndSelect();
             t.ws.NewNote();
         }},
        {"New Sub Note",
         [](UndoPropertyTest& t) {
             t.pickAndSelect();
             t.ws.NewSubNote();
         }},
        {"New Super Note",
         [](UndoPropertyTest& t) {
             t.pickAndSelect();
             t.ws.NewSuperNote();
         }},
        {"Delete Branch",
         [](UndoPropertyTest& t) {
             if (t.pickAndSelect())
                 t.ws.DeleteBranchCommand();
         }},
        {"Drop",
         [](UndoPropertyTest& t) {
             TreeItem* source = t.pickAndSelect();
             TreeItem* target = t.pick();
             t.ws.DropBranch(source, target, Below(t.random, 2) == 0);
         }},
        {"Rename",
         [](UndoPropertyTest& t) {
             if (TreeItem* item = t.pickAndSelect())
                 t.ws.RenameNote(item, t.recordOf(item).title + Word(t.random).left(2));
         }},
        {"Typing",
         [](UndoPropertyTest& t) {
             TreeItem* item = t.pickAndSelect();
             if (!item || t.recordOf(item).isPicture == 1 || t.recordOf(item).isReadOnly == 1)
                 return;
             // A burst: two or three changes of the same note.
             for (int key = Below(t.random, 2) + 2; key > 0; --key)
                 t.ws.OnNoteTextChanged(t.ws.pane.noteText + " " + Word(t.random));
         }},
        {"Private",
         [](UndoPropertyTest& t) {
             if (TreeItem* item = t.pickAndSelect())
                 t.ws.ChoosePrivate(t.recordOf(item).isPrivate != 1);
         }},
        {"Read Only",
         [](UndoPropertyTest& t) {
             if (TreeItem* item = t.pickAndSelect())
                 t.ws.ChooseReadOnly(t.recordOf(item).isReadOnly != 1);
         }},
        {"Category",
         [](UndoPropertyTest& t) {
             if (!t.pickAndSelect())
                 return;
             WorkspaceCategories categories(t.ws);
             categories.editor().ApplyItemCategory(Below(t.random, 4));
         }},
        {"Import Picture",
         [](UndoPropertyTest& t) {
             t.pickAndSelect();
             DefaultSizePictureUi pictureUi;
             t.fx.ui.setNextOpenFile(t.file(QStringLiteral("import.bmp")));
             ImportPicture(t.ws, pictureUi);
         }},
        {"Edit Picture",
         [](UndoPropertyTest& t) {
             TreeItem* item = t.pickAndSelect();
             if (!item || t.recordOf(item).isPicture != 1)
                 return;
             const QString name = Below(t.random, 2) == 0 ? "edited-a.bmp" : "edited-b.bmp";
             ReloadEditedPicture(t.ws, t.file(name));
         }},
        {"New Category",
         [](UndoPropertyTest& t) {
             WorkspaceCategories categories(t.ws);
             categories.editor().AddCategory("C" + QString::number(Below(t.random, 100)));
         }},
        {"Rename Category",
         [](UndoPropertyTest& t) {
             WorkspaceCategories categories(t.ws);
             const QString name = t.someCategory(categories);
             if (!name.isEmpty())
                 categories.editor().RenameCategory(name, "R" + QString::number(Below(t.random, 100)));
         }},
        {"Merge Category",
         [](UndoPropertyTest& t) {
             WorkspaceCategories categories(t.ws);
             const QString from = t.someCategory(categories);
             const QString into = t.someCategory(categories);
             if (!from.isEmpty() && !into.isEmpty() && from != into)
                 categories.editor().RenameCategory(from, into);
         }},
        {"Delete Category",
         [](UndoPropertyTest& t) {
             WorkspaceCategories categories(t.ws);
             const QString name = t.someCategory(categories);
             if (!name.isEmpty())
                 categories.editor().DeleteCategory(name);
         }},
        // The TreeClipboard: copies are no steps, cuts and pastes are.
        {"Copy Branch",
         [](UndoPropertyTest& t) {
             if (t.pickAndSelect())
                 t.clipboard().CopyBranch();
         }},
        {"Cut Branch",
         [](UndoPropertyTest& t) {
             if (t.pickAndSelect())
                 t.clipboard().CutBranch();
         }},
        {"Paste After Current",
         [](UndoPropertyTest& t) {
             t.pickAndSelect();
             t.clipboard().PasteAfterCurrent();
         }},
        {"Paste Into Current",
         [](UndoPropertyTest& t) {
             t.pickAndSelect();
             t.clipboard().PasteIntoCurrent();
         }},
        {"Paste As Super",
         [](UndoPropertyTest& t) {
             t.pickAndSelect();
             t.clipboard().PasteAsSuper();
         }},
        {"Move Branch Up",
         [](UndoPropertyTest& t) {
             if (t.pickAndSelect())
                 KeyboardMoves(t.ws).StepBranch(BranchStep::Up);
         },
         Operation::Kind::Any},
        {"Move Branch Down",
         [](UndoPropertyTest& t) {
             if (t.pickAndSelect())
                 KeyboardMoves(t.ws).StepBranch(BranchStep::Down);
         },
         Operation::Kind::Any},
        {"Move Branch Left",
         [](UndoPropertyTest& t) {
             if (t.pickAndSelect())
                 KeyboardMoves(t.ws).StepBranch(BranchStep::Outdent);
         },
         Operation::Kind::Any},
        {"Move Branch Right",
         [](UndoPropertyTest& t) {
             if (t.pickAndSelect())
                 KeyboardMoves(t.ws).StepBranch(BranchStep::Indent);
         },
         Operation::Kind::Any},
        {"Import Note",
         [](UndoPropertyTest& t) {
             ImportTextFileAfter(t.ws, t.file(QStringLiteral("import.txt")), t.pickAndSelect());
         },
         Operation::Kind::Any},
        {"Import Outline",
         [](UndoPropertyTest& t) {
             ImportOutlineFile(t.ws, t.file(QStringLiteral("import.opml")), t.pickAndSelect());
         },
         Operation::Kind::Any},
        {"Export With Deletion",
         [](UndoPropertyTest& t) {
             if (!t.pickAndSelect())
                 return;
             // Mostly the selected branch; now and then every note.
             const auto button =
                 Below(t.random, 4) == 0 ? ExportNotesForm::ExportAll : ExportNotesForm::ExportSelected;
             RunTextExport(t.ws, t.ws.displayRefresh(), button,
                           kExportSubNotes | kExportDelete | (Below(t.random, 2) == 0 ? kExportPrivate : 0),
                           t.file(QStringLiteral("export.txt")));
         },
         Operation::Kind::Any},
        // The view, not the notes: no step, and the steps replay over it.
        {"Hide Private Notes",
         [](UndoPropertyTest& t) {
             t.ws.display().privateHidden = !t.ws.display().privateHidden;
             t.ws.RefreshTree();
         },
         Operation::Kind::Hiding},
        {"Display Filter",
         [](UndoPropertyTest& t) {
             t.ws.SetDisplayFilter(Below(t.random, 3) == 0 ? Below(t.random, 5) : 0);
         }},
    };
    return operations;
}

// Which commands a sequence draws from: every one (hiding private notes among them),
// or every one but hiding private notes.
enum class Mix { WithHiding, WithExchange };

struct Sequence {
    unsigned seed;
    Mix mix;
};

std::string SequenceName(const ::testing::TestParamInfo<Sequence>& info)
{
    return (info.param.mix == Mix::WithHiding ? "Hiding" : "Exchange") + std::to_string(info.param.seed);
}

class UndoSequenceTest : public UndoPropertyTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(UndoSequenceTest, UndoingAllGivesTheOriginalFileAndRedoingAllTheLast)
{
    // BRENMOOR_UNDO_SEED runs the one sequence of a failure again.
    const unsigned seed = qEnvironmentVariableIsSet("BRENMOOR_UNDO_SEED")
                              ? unsigned(qEnvironmentVariableIntValue("BRENMOOR_UNDO_SEED"))
                              : GetParam().seed;
    SCOPED_TRACE("seed " + std::to_string(seed) + " (BRENMOOR_UNDO_SEED=" + std::to_string(seed) +
                 " repeats it)");
    const Operation::Kind left =
        GetParam().mix == Mix::WithHiding ? Operation::Kind::Exchange : Operation::Kind::Hiding;
    std::vector<Operation> operations;
    for (const Operation& operation : Operations())
        if (operation.kind != left)
            operations.push_back(operation);
    random.seed(seed);
    ASSERT_TRUE(writeImportedFiles());
    ASSERT_TRUE(fx.load(GeneratedNotes(random), DefaultAppInfo()));

    // The file at each point of the history: what a save there writes.
    std::map<int, QByteArray> files;
    files[0] = bytes();
    std::string done;
    // BRENMOOR_UNDO_STEPS=3,17,40 runs only those steps of the sequence (to shrink a
    // failure); each step draws from a generator of its own, so the others stay as they were.
    std::set<int> only;
    for (const QByteArray& at : qgetenv("BRENMOOR_UNDO_STEPS").split(','))
        if (!at.isEmpty())
            only.insert(at.toInt());
    Random choices(seed);
    for (int count = 0; count < 200; ++count) {
        const Operation& operation = operations[size_t(Below(choices, int(operations.size())))];
        random.seed(seed * 1000 + unsigned(count));
        if (!only.empty() && !only.count(count))
            continue;
        done += std::string(done.empty() ? "" : ", ") + operation.name;
        const int before = history().index();
        const QByteArray filesBefore = bytes();
        operation.run(*this);
        const QByteArray after = bytes();
        // Every change is a step of its own (typing may join the step before it);
        // nothing empties the history.
        const bool joined = std::string(operation.name) == "Typing" && history().index() == before;
        ASSERT_TRUE(after == filesBefore || history().index() > before || joined) << "ran: " << done;
        ASSERT_GE(history().index(), before) << "ran: " << done;
        ASSERT_EQ(history().index(), history().count()) << "ran: " << done;
        if (after != filesBefore)
            files[history().index()] = after;
        done += "->" + std::to_string(history().index());
        ASSERT_EQ(duplicateNoteIds(), "") << "ran: " << done;
    }
    const int steps = history().index();
    if (only.empty()) {
        ASSERT_GT(steps, 20) << "ran: " << done;
    }
    const QByteArray last = bytes();

    const size_t questions = ui().shown.size();
    while (history().canUndo()) {
        const std::string undoing = history().undoName().toStdString() + " (step " +
                                    std::to_string(history().index()) + " of " + std::to_string(steps) + ")";
        ASSERT_TRUE(ws.Undo()) << "undoing " << undoing << "; ran: " << done;
        ASSERT_EQ(duplicateNoteIds(), "") << "undoing " << undoing;
        const auto expected = files.find(history().index());
        if (expected != files.end()) {
            ExpectSameFile(bytes(), expected->second, "undone");
            if (bytes() != expected->second) {
                ADD_FAILURE() << "after undoing " << history().redoName().toStdString() << " to step "
                              << history().index() << " of " << steps << "; ran: " << done;
                return;
            }
        }
    }
    ExpectSameFile(bytes(), files[0], ("all undone; ran: " + done).c_str());
    EXPECT_FALSE(ws.document().isModified());
    while (history().canRedo()) {
        const std::string redoing =
            history().redoName().toStdString() + " (step " + std::to_string(history().index() + 1) + ")";
        ASSERT_TRUE(ws.Redo()) << "redoing " << redoing << "; ran: " << done;
    }
    ExpectSameFile(bytes(), last, ("all redone; ran: " + done).c_str());
    EXPECT_EQ(ui().shown.size(), questions) << "a replay asked";
}

std::vector<Sequence> Sequences()
{
    std::vector<Sequence> sequences;
    for (const Mix mix : {Mix::WithHiding, Mix::WithExchange})
        for (unsigned seed = 1; seed <= 16; ++seed)
            sequences.push_back({seed, mix});
    return sequences;
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoSequenceTest, ::testing::ValuesIn(Sequences()), SequenceName);

// What a save must leave as it is: the items of the three trees (the same objects) in
// their order with their expanded states, the caret, drop highlight and first visible
// item of each.
std::string DescribeTrees(const NotesDocument& document)
{
    std::string text;
    const auto name = [](const TreeItem* item) { return item ? std::to_string(quintptr(item)) : "-"; };
    for (const NoteTree* held : {&document.visibleTree(), &document.holdingTree(), &document.privateTree()}) {
        held->forEach([&](TreeItem* item) {
            text += std::to_string(NoteTree::depth(item)) + ":" + name(item) + ":" +
                    std::to_string(item->data()) + (item->isExpanded() ? "+ " : " ");
            return true;
        });
        text += "| caret " + name(held->selectedItem()) + " drop " + name(held->dropHighlight()) + " top " +
                name(held->firstVisible()) + "\n";
    }
    return text;
}

// Every signal the three trees send while it lives, counted.
class TreeSignals {
public:
    explicit TreeSignals(const NotesDocument& document)
    {
        for (const NoteTree* held :
             {&document.visibleTree(), &document.holdingTree(), &document.privateTree()}) {
            const auto count = [this] { ++count_; };
            connections_ = {
                QObject::connect(held, &NoteTree::modelAboutToBeReset, count),
                QObject::connect(held, &NoteTree::modelReset, count),
                QObject::connect(held, &NoteTree::itemsAboutToBeInserted, count),
                QObject::connect(held, &NoteTree::itemsAboutToBeRemoved, count),
                QObject::connect(held, &NoteTree::childrenAboutToBeSorted, count),
                QObject::connect(held, &NoteTree::itemChanged, count),
                QObject::connect(held, &NoteTree::expandedChanged, count),
                QObject::connect(held, &NoteTree::selectionChanged, count),
                QObject::connect(held, &NoteTree::dropHighlightChanged, count),
                QObject::connect(held, &NoteTree::firstVisibleChanged, count),
            };
            all_.insert(all_.end(), connections_.begin(), connections_.end());
        }
    }
    ~TreeSignals()
    {
        for (const QMetaObject::Connection& connection : all_)
            QObject::disconnect(connection);
    }
    int count() const { return count_; }

private:
    int count_ = 0;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<QMetaObject::Connection> all_;
};

// The sibling order of every note, by note id.
std::map<qint32, qint32> SiblingOrders(const NotesDocument& document)
{
    std::map<qint32, qint32> orders;
    for (const NoteTree* held : {&document.visibleTree(), &document.holdingTree(), &document.privateTree()})
        held->forEach([&](TreeItem* item) {
            const NoteRecord& record = document.mainStore().at(item->data());
            orders[record.noteId] = record.siblingOrder;
            return true;
        });
    return orders;
}

// A save now leaves the trees as they are, sends no signal and records nothing. With
// compare, everything is then shown and refreshed, as saves used to do it: the save
// writes the same bytes and finds the sibling orders as the first save left them;
// then the view is restored as that save's second refresh restored it, and a save
// writes the same bytes again.
void CheckSave(UndoPropertyTest& t, bool compare, const std::string& context)
{
    NotesDocument& document = t.ws.document();
    // A save selects the first note when none is; everything else stays.
    if (!t.tree().selectedItem() && t.tree().root())
        t.tree().selectItem(t.tree().root());
    const bool hides = t.ws.display().filterIndex != 0 || t.ws.display().privateHidden ||
                       !document.privateTree().isEmpty() || !document.holdingTree().isEmpty();
    if (hides) {
        ASSERT_TRUE(PlanShownOutline(document)) << context;
    }
    // With every note in view and the top level in order, a save walks the visible tree
    // as it is, as it always did: no refresh renumbered the notes then.
    bool inOrder = true;
    for (int row = 1; row < t.tree().topLevelCount(); ++row)
        inOrder = inOrder && t.recordOf(t.tree().topLevelItem(row - 1)).siblingOrder <=
                                 t.recordOf(t.tree().topLevelItem(row)).siblingOrder;
    const std::string trees = DescribeTrees(document);
    const int step = t.history().index();
    const bool modified = document.isModified();
    QByteArray saved;
    {
        TreeSignals signalsSent(document);
        saved = t.bytes();
        ASSERT_EQ(signalsSent.count(), 0) << context;
    }
    ASSERT_EQ(DescribeTrees(document), trees) << context;
    ASSERT_EQ(t.history().index(), step) << context;
    ASSERT_EQ(t.history().count(), step) << context;
    ASSERT_EQ(document.isModified(), modified) << context;
    if (!compare)
        return;

    const std::map<qint32, qint32> orders = SiblingOrders(document);
    const DisplayState shown = t.ws.display();
    t.ws.display().filterIndex = 0;
    t.ws.display().privateHidden = false;
    t.ws.RefreshTree();
    if (hides || !inOrder) {
        ASSERT_EQ(SiblingOrders(document), orders) << "renumbered otherwise; " << context;
    }
    ExpectSameFile(saved, t.bytes(), context.c_str());
    t.ws.display().filterIndex = shown.filterIndex;
    t.ws.display().privateHidden = shown.privateHidden;
    t.ws.RefreshTree();
    // That refresh may have dealt notes out to other places than the commands had put
    // them (it did where a command placed notes beside ones shown in place of a hidden
    // parent): what a save writes stays the same.
    ExpectSameFile(t.bytes(), saved, ("view restored; " + context).c_str());
}

class OutOfViewSaveTest : public UndoPropertyTest, public ::testing::WithParamInterface<unsigned> {};

// Random sequences of every command, with Display filters, private notes hidden and
// notes shown in place of their hidden private parents. After each command a save
// leaves the trees as they are, sends no signal and records nothing; now and then
// everything is shown and refreshed (as saves used to do it), and the save then
// writes the same bytes and finds the sibling orders as the first save left them.
TEST_P(OutOfViewSaveTest, WritesWhatShowingEverythingWritesAndLeavesTheTreesAlone)
{
    const unsigned seed = GetParam();
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    ASSERT_TRUE(writeImportedFiles());
    ASSERT_TRUE(fx.load(GeneratedNotes(random), DefaultAppInfo()));
    // As the program starts: private notes hidden.
    ws.display().privateHidden = true;
    ws.RefreshTree();
    NotesDocument& document = ws.document();
    std::string done;
    Random choices(seed);
    int outOfView = 0;
    int compared = 0;
    for (int count = 0; count < 150; ++count) {
        const Operation& operation = Operations()[size_t(Below(choices, int(Operations().size())))];
        random.seed(seed * 1000 + unsigned(count));
        operation.run(*this);
        done += std::string(done.empty() ? "" : ", ") + operation.name;
        ASSERT_EQ(duplicateNoteIds(), "") << "ran: " << done;

        if (ws.display().filterIndex != 0 || ws.display().privateHidden ||
            !document.privateTree().isEmpty() || !document.holdingTree().isEmpty())
            ++outOfView;
        const bool compare = Below(choices, 2) == 0;
        compared += compare;
        CheckSave(*this, compare, "ran: " + done);
        if (HasFailure())
            return;
    }
    EXPECT_GT(outOfView, 30) << "ran: " << done;
    EXPECT_GT(compared, 40) << "ran: " << done;
}

INSTANTIATE_TEST_SUITE_P(Seeds, OutOfViewSaveTest, ::testing::Range(1u, 25u));

// Generated databases of each outline shape, private notes hidden, under every Display
// filter; then with the hidden branches, the gathered notes and the shown sub-notes
// in reverse order (a hidden branch whose parent is in a later one goes to the top
// level; children are ordered only where notes came back).
TEST_F(UndoPropertyTest, GeneratedOutlinesSaveAsWithEverythingShownUnderEveryFilter)
{
    const auto reversed = [](qint32 a, qint32 b) { return a > b ? -1 : (a < b ? 1 : 0); };
    for (const OutlineShape shape : {OutlineShape::Mixed, OutlineShape::Flat, OutlineShape::Deep}) {
        const std::string name = shape == OutlineShape::Mixed  ? "mixed"
                                 : shape == OutlineShape::Flat ? "flat"
                                                               : "deep";
        ASSERT_TRUE(LoadBytes(ws, GenerateDatabase(2000, 5, shape)));
        ws.display().privateHidden = true;
        ws.RefreshTree();
        ASSERT_FALSE(ws.document().privateTree().isEmpty()) << name;
        for (int filter = 0; filter < 5; ++filter) {
            ws.SetDisplayFilter(filter);
            CheckSave(*this, true, name + ", filter " + std::to_string(filter));
        }
        ws.SetDisplayFilter(2);
        NotesDocument& document = ws.document();
        // A hidden sub-note as a hidden branch of its own after its parent's: reversed,
        // its parent comes back after it.
        NoteTree& hidden = document.privateTree();
        for (int row = 0; row < hidden.topLevelCount(); ++row) {
            if (TreeItem* top = hidden.topLevelItem(row); top->hasChildren()) {
                NoteTree::BulkUpdate bulk(hidden);
                ASSERT_TRUE(hidden.reparentInBulk(top->child(0), nullptr));
                break;
            }
        }
        document.privateTree().sortChildren(nullptr, reversed);
        document.holdingTree().sortChildren(nullptr, reversed);
        for (NoteTree* held : {&document.visibleTree(), &document.privateTree()})
            held->forEach([&](TreeItem* item) {
                if (item->hasChildren())
                    held->sortChildren(item, reversed);
                return true;
            });
        CheckSave(*this, true, name + ", reversed");
        if (HasFailure())
            return;
    }
}

// The shortest sequence the seeds failed on: hiding private notes, then an export that
// deletes a branch with a hidden private sub-note. The sub-note is not exported and
// stays, at the top level in the place of its branch; showing and hiding private notes
// leaves the file as it is, and undoing puts it back below its parent.
TEST_F(UndoPropertyTest, ExportDeletingABranchKeepsItsHiddenSubNoteInPlaceAndUndoes)
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(fx.load({{0, kFlagVisible, kAttrPrivate, "A", "\r\na"},
                         {0, kFlagVisible | kFlagExpanded, 0, "V", "\r\nv"},
                         {1, kFlagVisible | kFlagExpanded, kAttrPrivate, "P", "\r\np"},
                         {2, kFlagVisible, kAttrPrivate, "P1", "\r\np1"},
                         {0, kFlagVisible, 0, "B", "\r\nb"}},
                        DefaultAppInfo()));
    const QByteArray original = bytes();
    const auto toggleHiding = [this] {
        ws.display().privateHidden = !ws.display().privateHidden;
        ws.RefreshTree();
    };
    toggleHiding();
    TreeItem* branch = nullptr;
    tree().forEach([&](TreeItem* item) {
        if (recordOf(item).title == "V")
            branch = item;
        return branch == nullptr;
    });
    ASSERT_NE(branch, nullptr);
    tree().selectItem(branch);
    RunTextExport(ws, ws.displayRefresh(), ExportNotesForm::ExportSelected, kExportSubNotes | kExportDelete,
                  file(QStringLiteral("export.txt")));
    ASSERT_EQ(history().index(), 1);
    const QByteArray exported = bytes();
    const std::string outline = DescribeDatabase(exported);
    EXPECT_EQ(outline.find("d0 V|"), std::string::npos) << outline;
    EXPECT_LT(outline.find("d0 A|"), outline.find("d0 P|")) << outline;
    EXPECT_LT(outline.find("d0 P|"), outline.find("d1 P1|")) << outline;
    EXPECT_LT(outline.find("d1 P1|"), outline.find("d0 B|")) << outline;
    EXPECT_NE(outline.find("a10 fc0 d0 P|"), std::string::npos) << "expanded as before: " << outline;
    for (int toggle = 0; toggle < 3; ++toggle) {
        toggleHiding();
        ExpectSameFile(bytes(), exported, "shown or hidden again");
    }
    ASSERT_TRUE(ws.Undo());
    ExpectSameFile(bytes(), original, "undone");
    ASSERT_TRUE(ws.Redo());
    ExpectSameFile(bytes(), exported, "redone");
}

// The shortest sequence the moves failed on: with private notes hidden, a move opens a
// branch whose hidden private sub-note has sub-notes of its own that are not private,
// shown in its place, one with a hidden private sub-note again; cutting the branch
// keeps the hidden notes and cuts those shown.
// A replay shows every note, so redoing the cut must not find them below the kept
// note and keep them too.
TEST_F(UndoPropertyTest, CuttingABranchCutsTheNotesShownInPlaceOfAHiddenSubNote)
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(fx.load({{0, kFlagVisible | kFlagExpanded, 0, "A", "\r\na"},
                         {1, kFlagVisible, 0, "B", "\r\nb"},
                         {2, kFlagVisible, kAttrPrivate, "P", "\r\np"},
                         {3, kFlagVisible, 0, "Q", "\r\nq"},
                         {4, kFlagVisible, kAttrPrivate, "R", "\r\nr"},
                         {1, kFlagVisible, 0, "C", "\r\nc"}},
                        DefaultAppInfo()));
    ws.display().privateHidden = true;
    ws.RefreshTree();
    const auto select = [this](const char* title) {
        TreeItem* found = nullptr;
        tree().forEach([&](TreeItem* item) {
            if (recordOf(item).title == title)
                found = item;
            return found == nullptr;
        });
        ASSERT_NE(found, nullptr) << title;
        tree().selectItem(found);
    };
    const QByteArray original = bytes();
    select("C");
    ASSERT_TRUE(KeyboardMoves(ws).StepBranch(BranchStep::Indent));
    const QByteArray moved = bytes();
    select("B");
    clipboard().CutBranch();
    const QByteArray cut = bytes();
    const std::string outline = DescribeDatabase(cut);
    EXPECT_EQ(outline.find("Q|"), std::string::npos) << outline;
    EXPECT_NE(outline.find("d0 P|"), std::string::npos) << outline;
    EXPECT_NE(outline.find("d0 R|"), std::string::npos) << outline;
    ASSERT_TRUE(ws.Undo());
    ExpectSameFile(bytes(), moved, "cut undone");
    ASSERT_TRUE(ws.Undo());
    ExpectSameFile(bytes(), original, "move undone");
    ASSERT_TRUE(ws.Redo());
    ASSERT_TRUE(ws.Redo());
    ExpectSameFile(bytes(), cut, "redone");
}

} // namespace
} // namespace brenmoor::test
