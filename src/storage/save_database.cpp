// Saving: every note of the open database, taken depth-first from the visible tree
// with everything shown, written behind the container header. The bytes go through
// the safe writer, so the target only ever holds the old database or the complete new
// one, and a write the system refuses is reported with its reason.

#include "app/user_settings.h"
#include "app/workspace.h"
#include "common/message_format.h"
#include "storage/line_breaks.h"
#include "storage/notes_format.h"
#include "storage/safe_write.h"
#include "storage/windows1252.h"

#include <QDir>
#include <QtEndian>

#include <cstring>

namespace brenmoor {

namespace {

const QString kProgramName = QStringLiteral("Brenmoor");

// Flags, depth, text and terminator must fit the handheld's 64 KiB record buffer.
constexpr int kMaxRecordTextChars = kMaxRecordTextBytes - 3;
// The record count is a 16-bit field of the header.
constexpr int kMaxRecords = 65535;

// One record of the save, in file order.
struct PlannedRecord {
    const TreeItem* item = nullptr;
    int depth = 0;
    quint8 flags = 0;
};

int CountWithoutCarriageReturns(const QByteArray& bytes)
{
    return int(bytes.size() - CountCarriageReturns(bytes.constData(), bytes.constData() + bytes.size()));
}

// Characters of the record's text part, carriage returns left out.
int TextCharacters(const NoteRecord& note)
{
    if (note.isPicture != 0)
        return CountWithoutCarriageReturns(note.title);
    return CountWithoutCarriageReturns(note.title) + CountWithoutCarriageReturns(note.text);
}

// Size of the record: flags, depth, text, terminator, and a picture's size fields and bytes.
qint32 RecordSize(const NoteRecord& note, int textCharacters)
{
    return note.isPicture != 0 ? textCharacters + 7 + note.pictureSize() : textCharacters + 3;
}

// Appends text to the record buffer without its carriage returns, a run at a time.
void AppendWithoutCarriageReturns(std::vector<char>& buffer, const QByteArray& text)
{
    const char* run = text.constData();
    const char* const end = run + text.size();
    while (run < end) {
        const void* found = std::memchr(run, '\r', size_t(end - run));
        const char* stop = found ? static_cast<const char*>(found) : end;
        buffer.insert(buffer.end(), run, stop);
        run = stop + 1;
    }
}

// Flags, depth, text and terminator of a record, as the handheld stores them.
void AssembleRecordHead(std::vector<char>& buffer, const NoteRecord& note, quint8 flags, int depth)
{
    buffer.clear();
    buffer.push_back(char(flags));
    buffer.push_back(char(depth));
    AppendWithoutCarriageReturns(buffer, note.title);
    if (note.isPicture == 0)
        AppendWithoutCarriageReturns(buffer, note.text);
    buffer.push_back('\0');
}

// Depth-first walk of the visible tree. A note is shown in the outline when it is
// top-level or every ancestor is expanded; the shown flag is handed down for that.
void PlanBranch(const NoteTree& tree, const TreeItem* first, int depth, bool shown, const NoteStore& store,
                std::vector<PlannedRecord>& plan)
{
    for (const TreeItem* item = first; item; item = tree.nextSibling(item)) {
        const NoteRecord& note = store.at(item->data());
        quint8 flags = 0;
        const TreeItem* parent = item->parent();
        if (depth == 0 || (parent && parent->isExpanded() && shown))
            flags |= kFlagVisible;
        if (item->isExpanded())
            flags |= kFlagExpanded;
        if (note.isReadOnly == 1)
            flags |= kFlagReadOnly;
        if (note.isPicture != 0)
            flags |= kFlagPicture;
        plan.push_back({item, depth, flags});
        if (item->hasChildren())
            PlanBranch(tree, tree.firstChild(item), depth + 1, shown && item->isExpanded(), store, plan);
    }
}

QString CouldNotSave(const QString& path, const QString& reason)
{
    return FormatMessage(u"The database could not be saved to\n%1!s!\n\n%2!s!",
                         {QDir::toNativeSeparators(path), reason});
}

bool WriteAll(QIODevice& out, const char* data, qint64 size)
{
    return size == 0 || out.write(data, size) == size;
}

} // namespace

void Workspace::RememberView()
{
    rememberedFilter_ = displayFilterIndex;
    rememberedHasNote_ = false;
    rememberedNoteId_ = 0;
    if (const TreeItem* selected = visibleTree.selectedItem()) {
        rememberedNoteId_ = mainStore.get(selected->data()).noteId;
        rememberedHasNote_ = true;
    }
}

void Workspace::RestoreView()
{
    displayFilterIndex = rememberedFilter_;
    Q_EMIT displayFilterChanged(displayFilterIndex);
    RefreshTree();
    TreeItem* item = rememberedHasNote_ ? FindByNoteId(visibleTree, rememberedNoteId_, nullptr) : nullptr;
    if (!item)
        item = visibleTree.root();
    if (item)
        visibleTree.selectItem(item); // the selection change shows the note
}

bool Workspace::WriteDatabaseTo(QIODevice& out, const QString& path, PdbFile* written)
{
    if (!currentDatabase)
        return false;

    ui().setBusy(true);
    progress().open(QStringLiteral("Preparing record index\nPlease wait...."));
    progress().setStep(1);
    progress().setPosition(0);
    RememberView();

    // Everything on show, so that the visible tree holds every note.
    const bool wasPrivateHidden = privateHidden;
    treeBusy = true;
    displayFilterIndex = 0;
    privateHidden = false;
    Q_EMIT displayFilterChanged(displayFilterIndex);
    RefreshTree();
    privateHidden = wasPrivateHidden;

    // The container as it will be written; the open database takes it over only once
    // the file is safely in place.
    PdbFile pending = *currentDatabase.get();
    pending.path = path;
    pending.writing = true;
    pending.errorFlag = false;

    std::vector<PlannedRecord> plan;
    plan.reserve(size_t(visibleTree.count()));
    PlanBranch(visibleTree, visibleTree.root(), 0, true, mainStore, plan);

    const auto finish = [&](bool ok) {
        progress().close();
        RestoreView();
        treeBusy = false;
        ui().setBusy(false);
        return ok;
    };
    const auto fail = [&](const QString& text, const QString& title) {
        ui().message(text, title, Ui::Icon::Error, Ui::Buttons::Ok);
        return finish(false);
    };
    const auto failWithReason = [&](const QString& reason) {
        return fail(CouldNotSave(path, reason), kProgramName);
    };
    // A record that could not be written: the message of old, followed by the reason
    // the system gave, so that the user learns what to do about it.
    const auto failWriting = [&](const char* text) {
        QString shown = QString::fromLatin1(text);
        const QString reason = out.errorString();
        if (!reason.isEmpty() && reason != QLatin1String("Unknown error"))
            shown += QStringLiteral("\n\n") + reason;
        return fail(shown, QStringLiteral("Information"));
    };

    // Size pass. A note the format cannot hold refuses the save before a byte is written.
    if (plan.size() > size_t(kMaxRecords)) {
        return failWithReason(FormatMessage(u"It holds %1!d! notes; a database file can hold at most %2!d!.",
                                            {int(plan.size()), kMaxRecords}));
    }
    pending.entries.assign(plan.size(), PdbEntry{});
    qint32 offset = 0;
    for (size_t n = 0; n < plan.size(); ++n) {
        const NoteRecord& note = mainStore.at(plan[n].item->data());
        const int characters = TextCharacters(note);
        if (characters > kMaxRecordTextChars) {
            return failWithReason(
                FormatMessage(u"The note \"%1!s!\" has %2!d! characters; a note can hold at most %3!d!.\n"
                              u"Shorten it and save again.",
                              {FromWindows1252(note.title), characters, kMaxRecordTextChars}));
        }
        PdbEntry& entry = pending.entries[n];
        entry.size = RecordSize(note, characters);
        entry.attributes = (note.isPrivate != 0 ? kAttrPrivate : 0u) | quint32(note.category & 0x0F);
        entry.offset = offset;
        offset += entry.size;
    }
    pending.entryCount = int(plan.size());

    progress().setRange(0, pending.entryCount);
    progress().setText(QStringLiteral("Saving database\n") + QDir::toNativeSeparators(path));

    if (WritePdbHeader(pending, out) != 0)
        return failWithReason(out.errorString());

    // Record pass, in the order of the size pass, through one reused record buffer.
    std::vector<char> buffer;
    buffer.reserve(size_t(kMaxRecordTextBytes));
    for (size_t n = 0; n < plan.size(); ++n) {
        progress().stepIt();
        const PlannedRecord& planned = plan[n];
        const NoteRecord& note = mainStore.at(planned.item->data());
        AssembleRecordHead(buffer, note, planned.flags, planned.depth);
        if (!WriteAll(out, buffer.data(), qint64(buffer.size())))
            return failWriting("Error occurred\n\nCould not write record to file");
        if (note.isPicture != 0) {
            char sizes[4];
            qToBigEndian<quint16>(quint16(note.pictureWidth), sizes);
            qToBigEndian<quint16>(quint16(note.pictureHeight), sizes + 2);
            if (!WriteAll(out, sizes, 4))
                return failWriting("Error occurred\n\nCould not picture length record to file");
            if (!WriteAll(out, note.pictureData.constData(), note.pictureSize()))
                return failWriting("Error occurred\n\nCould not write picture data to file");
        }
    }

    if (written)
        *written = std::move(pending);
    return finish(true);
}

bool Workspace::SaveDatabase(const QString& path)
{
    if (!currentDatabase)
        return false;

    SafeFileWriter file(path);
    if (!file.open()) {
        ui().message(CouldNotSave(path, file.errorString()), kProgramName, Ui::Icon::Error, Ui::Buttons::Ok);
        return false;
    }

    PdbFile written;
    if (!WriteDatabaseTo(file.device(), path, &written)) {
        file.cancel();
        return false;
    }
    if (!file.commit()) {
        ui().message(CouldNotSave(path, file.errorString()), kProgramName, Ui::Icon::Error, Ui::Buttons::Ok);
        return false;
    }

    PdbFile& current = *currentDatabase.get();
    current.path = path;
    current.writing = true;
    current.entries = std::move(written.entries);
    current.entryCount = written.entryCount;
    SetModified(false);
    return true;
}

bool Workspace::Save()
{
    return SaveDatabase(databasePath);
}

bool Workspace::SaveAs()
{
    Ui::FileChoice choice;
    choice.initialPath = databasePath;
    choice.defaultExtension = QStringLiteral("pdb");
    choice.filter = QStringLiteral("Pilot Database Files (*.pdb)|*.pdb|All Files (*.*)|*.*||");
    choice.confirmOverwrite = true;
    const std::optional<QString> chosen = ui().chooseSaveFile(choice);
    if (!chosen)
        return false;

    const QString previousPath = databasePath;
    const QString previousSetting = ReadPreviousDatabase(profile());
    const bool wasModified = modified;

    databasePath = *chosen;
    WritePreviousDatabase(profile(), databasePath);
    ResetTitle();
    if (SaveDatabase(databasePath))
        return true;

    // Nothing was written: go back to the database the user had, unsaved changes and all.
    databasePath = previousPath;
    WritePreviousDatabase(profile(), previousSetting);
    ResetTitle();
    SetModified(wasModified);
    return false;
}

} // namespace brenmoor
