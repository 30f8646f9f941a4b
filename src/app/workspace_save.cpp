// Saving: every note of the open database, depth-first as the visible tree holds them
// with everything shown, written behind the container header. The bytes go through
// the safe writer, so the target only ever holds the old database or the complete new
// one, and a write the system refuses is reported with its reason.

#include "app/user_settings.h"
#include "app/workspace.h"
#include "common/message_format.h"
#include "common/program.h"
#include "storage/notes_format.h"
#include "storage/safe_write.h"
#include "storage/stored_notes.h"
#include "storage/windows1252.h"
#include "tree/shown_outline.h"

#include <QDir>

#include <limits>
#include <optional>

namespace brenmoor {

namespace {

// Depth-first walk of a branch of the visible tree. A note is shown in the outline
// when it is top-level or every ancestor is expanded.
void PlanBranch(const TreeItem* item, int depth, bool shown, const NoteStore& store,
                std::vector<NoteToWrite>& plan)
{
    quint8 flags = shown ? kFlagVisible : 0;
    if (item->isExpanded())
        flags |= kFlagExpanded;
    plan.push_back({&store.at(item->data()), depth, flags});
    const bool childrenShown = shown && item->isExpanded();
    for (int row = 0; row < item->childCount(); ++row)
        PlanBranch(item->child(row), depth + 1, childrenShown, store, plan);
}

// With no filter chosen and no private note hidden, the visible tree already holds
// every note in the order a refresh would give it (top-level notes by sibling order),
// so the save can walk it as it stands and leave the view alone.
bool VisibleTreeHoldsEveryNote(const NotesDocument& document, const DisplayState& display)
{
    if (display.filterIndex != 0 || display.privateHidden || !document.holdingTree().isEmpty() ||
        !document.privateTree().isEmpty())
        return false;
    const NoteTree& tree = document.visibleTree();
    const NoteStore& store = document.mainStore();
    qint32 previous = std::numeric_limits<qint32>::min();
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const qint32 index = tree.topLevelItem(row)->data();
        const qint32 order = index >= 0 && index < store.size() ? store.at(index).siblingOrder : 0;
        if (order < previous)
            return false;
        previous = order;
    }
    return true;
}

QString CouldNotSave(const QString& path, const QString& reason)
{
    return FormatMessage(u"The database could not be saved to\n%1!s!\n\n%2!s!",
                         {QDir::toNativeSeparators(path), reason});
}

} // namespace

void Workspace::RememberView()
{
    rememberedFilter_ = display_.filterIndex;
    rememberedHasNote_ = false;
    rememberedNoteId_ = 0;
    if (const TreeItem* selected = document_.visibleTree().selectedItem()) {
        rememberedNoteId_ = document_.mainStore().get(selected->data()).noteId;
        rememberedHasNote_ = true;
    }
}

void Workspace::RestoreView()
{
    display_.filterIndex = rememberedFilter_;
    Q_EMIT displayFilterChanged(display_.filterIndex);
    RefreshTree();
    TreeItem* item = rememberedHasNote_
                         ? treeCommands_.FindByNoteId(document_.visibleTree(), rememberedNoteId_, nullptr)
                         : nullptr;
    if (!item)
        item = document_.visibleTree().root();
    if (item)
        document_.visibleTree().selectItem(item); // the selection change shows the note
}

bool Workspace::WriteDatabaseTo(QIODevice& out, const QString& path, PdbFile* written,
                                const std::function<bool(const QByteArray&)>& rewriteStart)
{
    if (!document_.database())
        return false;

    ui().setBusy(true);
    progress().open(QStringLiteral("Preparing record index\nPlease wait...."));
    progress().setStep(1);
    progress().setPosition(0);

    // The notes depth-first as they are with everything shown. With no filter chosen
    // and no private note hidden the visible tree holds them so already; else the
    // outline a refresh showing everything would give is worked out from the three
    // trees as they stand, so that the trees and the views are left alone. Only a state
    // that plan does not cover (items without a record, repeated note ids) is still
    // refreshed to show everything, walked, and the view restored after.
    std::vector<NoteToWrite> plan;
    const auto walkVisibleTree = [&] {
        const NoteTree& tree = document_.visibleTree();
        plan.reserve(size_t(tree.count()));
        for (int row = 0; row < tree.topLevelCount(); ++row)
            PlanBranch(tree.topLevelItem(row), 0, true, document_.mainStore(), plan);
    };
    bool refreshed = false;
    if (VisibleTreeHoldsEveryNote(document_, display_)) {
        walkVisibleTree();
    } else if (std::optional<ShownOutline> outline = PlanShownOutline(document_)) {
        // The refresh would renumber sibling orders; later refreshes order by them.
        AdoptShownOrders(document_, *outline);
        plan = std::move(outline->notes);
    } else {
        refreshed = true;
    }
    // The views see the refreshes of a fallback as one rebuild, once the tree is back as
    // it was: not a reset, relayout and repaint for each.
    std::optional<NoteTree::BulkUpdate> oneRebuild;
    const auto endRebuild = [&] {
        if (!oneRebuild)
            return;
        // The note pane follows the selection reported now.
        const bool busy = display_.treeBusy;
        display_.treeBusy = false;
        oneRebuild.reset();
        display_.treeBusy = busy;
    };
    if (refreshed) {
        oneRebuild.emplace(document_.visibleTree());
        RememberView();
        const bool wasPrivateHidden = display_.privateHidden;
        display_.treeBusy = true;
        display_.filterIndex = 0;
        display_.privateHidden = false;
        Q_EMIT displayFilterChanged(display_.filterIndex);
        RefreshTree();
        display_.privateHidden = wasPrivateHidden;
        walkVisibleTree();
    }
    display_.treeBusy = true;

    // The container as it will be written; the open database takes it over only once
    // the file is safely in place.
    PdbFile pending = document_.ContainerToWrite(path);

    const auto finish = [&](bool ok) {
        progress().close();
        if (refreshed) {
            RestoreView();
        } else if (!document_.visibleTree().selectedItem() && document_.visibleTree().root()) {
            document_.visibleTree().selectItem(document_.visibleTree().root()); // as RestoreView
        }
        display_.treeBusy = false;
        endRebuild();
        ui().setBusy(false);
        return ok;
    };
    const auto fail = [&](const QString& text, const QString& title) {
        // The message shows over the tree as the save has left it.
        endRebuild();
        ui().message(text, title, Ui::Icon::Error, Ui::Buttons::Ok);
        return finish(false);
    };
    const auto failWithReason = [&](const QString& reason) {
        return fail(CouldNotSave(path, reason), kProgramName);
    };
    // A record that could not be written: the message of old, followed by the reason
    // the system gave, so that the user learns what to do about it.
    const auto failWriting = [&](const char* text, const QString& reason) {
        QString shown = QString::fromLatin1(text);
        if (!reason.isEmpty() && reason != QLatin1String("Unknown error"))
            shown += QStringLiteral("\n\n") + reason;
        return fail(shown, QStringLiteral("Information"));
    };

    // Notes that are within the format's limits by bounds that read no text can go
    // to the file at once, each measured as it is written, with the header part
    // written last over room kept for it: the disk starts on the records without
    // waiting for a pass that measures every note. Otherwise a note the format cannot
    // hold refuses the save before a byte is written.
    const bool headerLast = rewriteStart && FitWithoutLayout(pending, plan);
    WriteNotesResult result = headerLast ? WriteNotesResult() : LayOutStoredNotes(pending, plan);
    if (result.error == WriteNotesError::TooManyNotes) {
        return failWithReason(FormatMessage(u"It holds %1!d! notes; a database file can hold at most %2!d!.",
                                            {result.noteCount, kMaxRecords}));
    }
    if (result.error == WriteNotesError::NoteTooLong) {
        return failWithReason(
            FormatMessage(u"The note \"%1!s!\" has %2!d! characters; a note can hold at most %3!d!.\n"
                          u"Shorten it and save again.",
                          {FromWindows1252(result.noteTitle), result.characters, MaxRecordTextCharacters()}));
    }

    progress().setRange(0, int(plan.size()));
    progress().setText(QStringLiteral("Saving database\n") + QDir::toNativeSeparators(path));

    result = headerLast ? WriteStoredNotesHeaderLast(out, pending, plan, progress(), rewriteStart)
                        : WriteStoredNotes(out, pending, plan, progress());
    switch (result.error) {
    case WriteNotesError::None:
    case WriteNotesError::TooManyNotes:
    case WriteNotesError::NoteTooLong:
        break;
    case WriteNotesError::HeaderFailed:
        return failWithReason(result.detail);
    case WriteNotesError::RecordFailed:
        return failWriting("Error occurred\n\nCould not write record to file", result.detail);
    case WriteNotesError::PictureSizeFailed:
        return failWriting("Error occurred\n\nCould not picture length record to file", result.detail);
    case WriteNotesError::PictureFailed:
        return failWriting("Error occurred\n\nCould not write picture data to file", result.detail);
    }

    if (written)
        *written = std::move(pending);
    return finish(true);
}

bool Workspace::SaveDatabase(const QString& path)
{
    if (!document_.database())
        return false;
    // Another program may have written the file since it was opened or saved.
    switch (diskWatch_.AskBeforeReplacing(path, ui())) {
    case DiskChangeWatch::Choice::SaveElsewhere:
        return SaveAs();
    case DiskChangeWatch::Choice::Cancel:
        return false;
    case DiskChangeWatch::Choice::Unchanged:
    case DiskChangeWatch::Choice::Overwrite:
        break;
    }

    SafeFileWriter file(path);
    if (!file.open()) {
        ui().message(CouldNotSave(path, file.errorString()), kProgramName, Ui::Icon::Error, Ui::Buttons::Ok);
        return false;
    }

    // The bytes are digested on their way, so that the file is not read back to stamp it;
    // without the digest they go straight to the file.
    const bool digesting = diskWatch_.digestingSaves();
    StampingDevice stamping(file.device(), digesting);
    QIODevice& out = digesting ? static_cast<QIODevice&>(stamping) : file.device();
    PdbFile written;
    // Straight to the file (no digest on the way), the header part can come last.
    std::function<bool(const QByteArray&)> rewriteStart;
    if (!digesting)
        rewriteStart = [&file](const QByteArray& bytes) { return file.rewriteStart(bytes); };
    if (!WriteDatabaseTo(out, path, &written, rewriteStart)) {
        file.cancel();
        return false;
    }
    // The file replaced is kept as NAME.bak when the user wants it.
    if (!file.commit({ReadKeepBackup(profile())})) {
        ui().message(CouldNotSave(path, file.errorString()), kProgramName, Ui::Icon::Error, Ui::Buttons::Ok);
        return false;
    }

    document_.AdoptWrittenContainer(path, std::move(written.entries), written.entryCount);
    diskWatch_.Remember(path, stamping.StampOfWritten(path));
    SetModified(false);
    return true;
}

bool Workspace::Save()
{
    return SaveDatabase(document_.path());
}

bool Workspace::SaveAs()
{
    Ui::FileChoice choice;
    choice.initialPath = document_.path();
    choice.defaultExtension = QStringLiteral("pdb");
    choice.filter = QStringLiteral("Pilot Database Files (*.pdb)|*.pdb|All Files (*.*)|*.*||");
    choice.confirmOverwrite = true;
    const std::optional<QString> chosen = ui().chooseSaveFile(choice);
    if (!chosen)
        return false;

    const QString previousPath = document_.path();
    const QString previousSetting = ReadPreviousDatabase(profile());
    const bool wasModified = document_.isModified();

    document_.setPath(*chosen);
    WritePreviousDatabase(profile(), document_.path());
    ResetTitle();
    if (SaveDatabase(document_.path()))
        return true;

    // Nothing was written: go back to the database the user had, unsaved changes and all.
    document_.setPath(previousPath);
    WritePreviousDatabase(profile(), previousSetting);
    ResetTitle();
    SetModified(wasModified);
    return false;
}

} // namespace brenmoor
