// Reading a database's records into the plain list of notes, and writing the list
// back behind the container header.

#include "storage/stored_notes.h"

#include "common/ports.h"
#include "storage/line_breaks.h"
#include "storage/notes_format.h"
#include "storage/platform_file.h"
#include "storage/record_output.h"
#include "storage/shared_slice.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <utility>

namespace brenmoor {

namespace {

constexpr int kLevels = kMaxDepth + 1;
// Flags, depth, text and terminator must fit the handheld's 64 KiB record buffer.
constexpr int kMaxRecordTextChars = kMaxRecordTextBytes - 3;

// Asks for the bytes at address to be brought into the cache ahead of their use, where
// the compiler offers that; elsewhere it does nothing.
inline void Prefetch(const char* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// How many records ahead the save asks for their first bytes: enough for a record's
// bytes to arrive while the ones before it are written.
constexpr int kPrefetchDistance = 8;

// How many records ahead the load asks for a record's bytes: further ahead than the
// save, as laying a record out takes less time than writing it.
constexpr int kLoadPrefetchDistance = 16;
constexpr int kCacheLine = 64;

// Asks for the first three cache lines of a record of the image ahead of their use:
// the load reads a record's flags, depth and title (a line of often more than a
// hundred characters), its first touch of memory the file was read into. One test of
// the bounds, not several: GCC 12 drops the prefetches after an early return on a
// condition of the form "a || b", and a loop of them as one without effects.
void PrefetchRecordHead(const QByteArray& image, const PdbEntry& entry)
{
    if (quint64(quint32(entry.offset)) + quint32(entry.size) > quint64(image.size()))
        return;
    const char* const head = image.constData() + entry.offset;
    Prefetch(head);
    if (entry.size > kCacheLine)
        Prefetch(head + kCacheLine);
    if (entry.size > 2 * kCacheLine)
        Prefetch(head + 2 * kCacheLine);
}

int PlaceableDepth(int storedDepth, bool firstRecord, int previousDepth)
{
    const int deepest = firstRecord ? 0 : qMin(previousDepth + 1, kLevels - 1);
    return qBound(0, storedDepth, deepest);
}

int CountWithoutCarriageReturns(const QByteArray& bytes)
{
    return int(bytes.size() - CountCarriageReturns(bytes.constData(), bytes.constData() + bytes.size()));
}

// Characters of the record's text part, carriage returns left out, from those of
// its title.
int TextCharacters(const NoteRecord& note, int titleCharacters)
{
    if (note.isPicture != 0)
        return titleCharacters;
    return titleCharacters + int(note.storedText().storedSize());
}

int TextCharacters(const NoteRecord& note)
{
    return TextCharacters(note, CountWithoutCarriageReturns(note.title));
}

// Size of the record: flags, depth, text, terminator, and a picture's size fields and bytes.
qint32 RecordSize(const NoteRecord& note, int textCharacters)
{
    return note.isPicture != 0 ? textCharacters + 7 + note.pictureSize() : textCharacters + 3;
}

// Adds text to the output without its carriage returns, a run at a time.
bool AddWithoutCarriageReturns(RecordOutput& out, const char* text, qsizetype size)
{
    const char* run = text;
    const char* const end = run + size;
    while (run < end) {
        const void* found = std::memchr(run, '\r', size_t(end - run));
        const char* stop = found ? static_cast<const char*>(found) : end;
        if (!out.add(run, stop - run))
            return false;
        run = stop + 1;
    }
    return true;
}

// Flags, depth, text and terminator of a record, as the handheld stores them. An
// untouched text goes as it stands; any other is made into its stored form in scratch.
// titleCharacters: the title's characters without its carriage returns, counted
// already; a title with none goes whole.
bool AddRecordHead(RecordOutput& out, const NoteRecord& note, quint8 flags, int depth, int titleCharacters,
                   std::vector<char>& scratch)
{
    const char head[2] = {char(flags), char(depth)};
    static const char terminator = '\0';
    out.begin(RecordOutput::Part::Record);
    if (!out.add(head, 2))
        return false;
    const QByteArray& title = note.title;
    const bool titleAdded = titleCharacters == title.size()
                                ? out.add(title.constData(), title.size())
                                : AddWithoutCarriageReturns(out, title.constData(), title.size());
    if (!titleAdded)
        return false;
    if (note.isPicture == 0) {
        const NoteText& text = note.storedText();
        if (const QByteArray* stored = text.storedAsItStands()) {
            if (!out.add(stored->constData(), stored->size()))
                return false;
        } else {
            scratch.clear();
            text.appendStoredTo(scratch);
            if (!out.add(scratch.data(), qsizetype(scratch.size())))
                return false;
        }
    }
    return out.add(&terminator, 1);
}

quint8 FlagsToWrite(const NoteToWrite& note)
{
    quint8 flags = note.flags & (kFlagExpanded | kFlagVisible);
    if (note.record->isReadOnly == 1)
        flags |= kFlagReadOnly;
    if (note.record->isPicture != 0)
        flags |= kFlagPicture;
    return flags;
}

WriteNotesResult Failure(WriteNotesError error, const QString& detail = QString())
{
    WriteNotesResult result;
    result.error = error;
    result.detail = detail;
    return result;
}

// The records of the notes in order after what out holds. With sizes, each record's
// entry gets its size and attributes as the record is written.
WriteNotesResult WriteRecords(QIODevice& out, const PdbFile& pending, const std::vector<NoteToWrite>& notes,
                              ProgressSink& progress, std::vector<PdbEntry>* sizes)
{
    // Records in the order of the layout; what the file image holds as it is goes
    // straight from the image, in few large writes.
    RecordOutput records(out, pending.image);
    std::vector<char> scratch;
    bool ok = true;
    for (size_t n = 0; n < notes.size(); ++n) {
        progress.stepIt();
        // The output compares each record's first bytes with the image's, which the
        // records before it have not brought into the cache: ask for them ahead.
        if (n + kPrefetchDistance < notes.size())
            Prefetch(notes[n + kPrefetchDistance].record->title.constData());
        const NoteToWrite& planned = notes[n];
        const NoteRecord& note = *planned.record;
        const int titleCharacters = CountWithoutCarriageReturns(note.title);
        if (sizes) {
            PdbEntry& entry = (*sizes)[n];
            entry.size = RecordSize(note, TextCharacters(note, titleCharacters));
            entry.attributes = RecordAttributes(note);
        }
        ok = AddRecordHead(records, note, FlagsToWrite(planned), planned.depth, titleCharacters, scratch);
        if (ok && note.isPicture != 0) {
            char pictureSize[4];
            qToBigEndian<quint16>(quint16(note.pictureWidth), pictureSize);
            qToBigEndian<quint16>(quint16(note.pictureHeight), pictureSize + 2);
            records.begin(RecordOutput::Part::PictureSize);
            ok = records.add(pictureSize, 4);
            records.begin(RecordOutput::Part::Picture);
            ok = ok && records.add(note.pictureData.constData(), note.pictureSize());
        }
        if (!ok)
            break;
    }
    if (!ok || !records.finish()) {
        switch (records.failedPart()) {
        case RecordOutput::Part::Record:
            return Failure(WriteNotesError::RecordFailed, out.errorString());
        case RecordOutput::Part::PictureSize:
            return Failure(WriteNotesError::PictureSizeFailed, out.errorString());
        case RecordOutput::Part::Picture:
            return Failure(WriteNotesError::PictureFailed, out.errorString());
        }
    }
    return WriteNotesResult();
}

} // namespace

int MaxRecordTextCharacters()
{
    return kMaxRecordTextChars;
}

ReadNotesResult ReadStoredNotes(const PdbFile& pdb, ProgressSink& progress)
{
    ReadNotesResult result;
    const int entryCount = qMax(0, pdb.entryCount);

    // Every note straight from the file image: a text stays where it is in the image
    // until it is first needed (NoteText), and a title refers to its bytes there (see
    // ShareSlice: no terminating zero follows them; a change copies them out).
    result.records.reserve(size_t(entryCount));
    // Thousands of records are a first touch of several megabytes: their pages come in
    // on a thread of their own while the loop fills the first ones.
    const LargeBufferPreparation recordPages(reinterpret_cast<char*>(result.records.data()),
                                             qint64(result.records.capacity() * sizeof(NoteRecord)));
    result.places.reserve(size_t(entryCount));
    // A title and a text (or picture) for every record.
    SliceMaker slices(pdb.image, 2 * qsizetype(entryCount));
    const int prefetchable = qMin(entryCount, int(pdb.entries.size()));
    int previousDepth = 0;
    for (int i = 0; i < entryCount; ++i) {
        progress.stepIt();
        if (i + kLoadPrefetchDistance < prefetchable)
            PrefetchRecordHead(pdb.image, pdb.entries[size_t(i + kLoadPrefetchDistance)]);
        RecordView view;
        // Only a resource database has records that cannot be read as notes; there is
        // nothing to place for them.
        if (PeekPdbRecord(pdb, i, view) != 0)
            continue;
        const bool empty = !view.data || view.size <= 0;
        const RecordLayout layout =
            empty ? RecordLayout() : LayOutRecord(view.data, view.size, BodyEnd::LeftToTheReader);

        StoredPlace place;
        place.depth = PlaceableDepth(layout.depth, result.records.empty(), previousDepth);
        if (place.depth != layout.depth)
            result.repairedDepths = true;
        previousDepth = place.depth;
        place.expanded = (layout.flags & kFlagExpanded) != 0;
        result.places.push_back(place);

        NoteRecord& record = result.records.emplace_back();
        record.isPrivate = (quint32(view.flags) & kAttrPrivate) ? 1 : 0;
        record.isReadOnly = layout.isReadOnly ? 1 : 0;
        record.isPicture = layout.isPicture ? 1 : 0;
        record.category = view.category;
        if (!empty) {
            record.title = slices.slice(layout.title, layout.titleSize);
            if (record.isPicture == 1) {
                record.pictureWidth = layout.pictureWidth;
                record.pictureHeight = layout.pictureHeight;
                // Shared with the image like a text; a change copies it out.
                record.pictureData = slices.slice(layout.picture, layout.pictureSize);
            } else {
                record.setStoredText(NoteText::FromStored(slices.slice(layout.body, layout.bodySize),
                                                          layout.bodyRunsToFirstZero));
            }
        }
    }

    return result;
}

WriteNotesResult LayOutStoredNotes(PdbFile& pending, const std::vector<NoteToWrite>& notes)
{
    if (notes.size() > size_t(kMaxRecords)) {
        WriteNotesResult result = Failure(WriteNotesError::TooManyNotes);
        result.noteCount = int(notes.size());
        return result;
    }
    pending.entries.assign(notes.size(), PdbEntry{});
    qint32 offset = 0;
    for (size_t n = 0; n < notes.size(); ++n) {
        const NoteRecord& note = *notes[n].record;
        const int characters = TextCharacters(note);
        if (characters > kMaxRecordTextChars) {
            WriteNotesResult result = Failure(WriteNotesError::NoteTooLong);
            result.noteTitle = note.title;
            result.characters = characters;
            return result;
        }
        PdbEntry& entry = pending.entries[n];
        entry.size = RecordSize(note, characters);
        entry.attributes = RecordAttributes(note);
        entry.offset = offset;
        offset += entry.size;
    }
    pending.entryCount = int(notes.size());
    return WriteNotesResult();
}

WriteNotesResult WriteStoredNotes(QIODevice& out, PdbFile& pending, const std::vector<NoteToWrite>& notes,
                                  ProgressSink& progress)
{
    if (WritePdbHeader(pending, out) != 0) {
        WriteNotesResult result = Failure(WriteNotesError::HeaderFailed);
        result.detail = out.errorString();
        return result;
    }
    return WriteRecords(out, pending, notes, progress, nullptr);
}

bool FitWithoutLayout(const PdbFile& pending, const std::vector<NoteToWrite>& notes)
{
    if (notes.size() > size_t(kMaxRecords))
        return false;
    PdbFile counted;
    counted.entryCount = int(notes.size());
    counted.entrySize = pending.entrySize;
    qint64 end = PdbHeaderPartSize(counted) + pending.appInfo.size() + pending.sortInfo.size();
    for (const NoteToWrite& planned : notes) {
        const NoteRecord& note = *planned.record;
        const qint64 characters =
            note.title.size() + (note.isPicture != 0 ? 0 : note.storedText().storedSizeAtMost());
        if (characters > kMaxRecordTextChars)
            return false;
        end += RecordSize(note, int(characters));
    }
    return end <= std::numeric_limits<qint32>::max();
}

WriteNotesResult WriteStoredNotesHeaderLast(QIODevice& out, PdbFile& pending,
                                            const std::vector<NoteToWrite>& notes, ProgressSink& progress,
                                            const std::function<bool(const QByteArray&)>& rewriteStart)
{
    pending.entries.assign(notes.size(), PdbEntry{});
    pending.entryCount = int(notes.size());
    const QByteArray room(PdbHeaderPartSize(pending), '\0');
    if (out.write(room) != room.size())
        return Failure(WriteNotesError::HeaderFailed, out.errorString());
    WriteNotesResult result = WriteRecords(out, pending, notes, progress, &pending.entries);
    if (!result.ok())
        return result;
    QByteArray headerPart;
    QBuffer header(&headerPart);
    header.open(QIODevice::WriteOnly);
    if (WritePdbHeader(pending, header) != 0 || !rewriteStart(headerPart))
        return Failure(WriteNotesError::HeaderFailed, out.errorString());
    return result;
}

} // namespace brenmoor
