/*
 * Builds complete notes databases in memory, either a fixed demo tree or a generated one of up to
 * 65,535 notes. Both kinds start as a flat list of notes with depths in depth-first order, and one
 * assembly step turns that list into the file image. That step encodes the records first, because
 * the header needs their sizes, then writes the header on top of an empty template and appends the
 * records in the same order. Pictures are drawn on a small bit canvas and run-length packed before
 * they enter a note. The generator's random choices all come from one state passed by reference,
 * so adding, dropping or moving a draw changes everything generated after it.
 */
#include "storage/sample_database.h"

#include "storage/notes_format.h"
#include "storage/pdb_file.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <cmath>

namespace brenmoor {

namespace {

// At 160 pixels a row takes 20 bytes, so an unpacked picture is 20 x 125 = 2,500 bytes. The demo
// sketch uses fixed coordinates that assume this size.
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 125;
constexpr int kMaxEntries = 65535;

// A small deterministic generator (splitmix64), so that a seed gives the same
// database on every platform and standard library.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next()
    {
        // The state moves on by an odd constant and wraps at 64 bits, so it passes through every
        // 64-bit value before repeating. The mixing below works on the copy z and never feeds back
        // into the state.
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    int between(int low, int high) { return low + int(next() % quint64(high - low + 1)); }
    // The draw is 0 to 99, so 0 percent is never true and 100 percent always is.
    bool chance(int percent) { return between(0, 99) < percent; }

private:
    quint64 state_;
};

// A monochrome canvas in record polarity (bit set = black, leftmost pixel in the
// most significant bit).
class Canvas {
public:
    // The stride rounds up to whole bytes: 160 pixels give 20, 161 would give 21. The size of
    // rows_ is computed from stride_, which therefore has to stay declared before it.
    Canvas(int width, int height)
        : width_(width), height_(height), stride_((width + 7) / 8), rows_(stride_ * height, '\0')
    {
    }
    void set(int x, int y)
    {
        // Shapes may reach over the edge. Without this test a pixel past the right side could land
        // in the next row, and one past the bottom would write outside the array.
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        // For x = 10 this is byte 1 of the row and the mask 0x80 >> 2 = 0x20, the third pixel from
        // the left in that byte.
        rows_[y * stride_ + x / 8] = char(quint8(rows_[y * stride_ + x / 8]) | (0x80 >> (x % 8)));
    }
    void line(int x0, int y0, int x1, int y1)
    {
        // One pixel is set per step along the longer axis, which leaves no gaps at any slope.
        // Equal end points give zero steps; the loop then sets a single pixel and the tests on
        // steps avoid a division by zero.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
            const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
            set(x, y);
        }
    }
    void frame(int x0, int y0, int x1, int y1)
    {
        line(x0, y0, x1, y0);
        line(x1, y0, x1, y1);
        line(x1, y1, x0, y1);
        line(x0, y1, x0, y0);
    }
    // Both corners are included, and y1 below y0 draws nothing.
    void fill(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            line(x0, y, x1, y);
    }
    void disc(int cx, int cy, int r)
    {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r)
                    set(cx + x, cy + y);
    }
    const QByteArray& rows() const { return rows_; }

private:
    int width_;
    int height_;
    int stride_;
    QByteArray rows_;
};

// Counts the equal bytes from position at, stopping at cap. The cap keeps the packer's test for a
// run of three down to two comparisons per byte, however long the run is.
int RunLength(const QByteArray& bytes, qsizetype at, int cap)
{
    int run = 1;
    while (at + run < bytes.size() && run < cap && bytes[at + run] == bytes[at])
        ++run;
    return run;
}

NoteRecord TextNote(const QByteArray& title, const QByteArray& text, int category = 0)
{
    NoteRecord note;
    note.inUse = 1;
    note.title = title;
    // The text follows the title in the record with nothing between them, so a body has to begin
    // with the "\r\n" that ends the title line. An empty text leaves a note with a title alone.
    note.setText(text);
    note.category = category;
    return note;
}

// The canvas does not give out its size, so width and height must be the ones it was made with;
// otherwise the stored fields would not match the packed rows.
NoteRecord PictureNote(const QByteArray& title, const Canvas& canvas, int width, int height)
{
    NoteRecord note;
    note.inUse = 1;
    note.title = title;
    note.isPicture = 1;
    note.pictureWidth = width;
    note.pictureHeight = height;
    note.pictureData = PackSampleRows(canvas.rows());
    return note;
}

Canvas DemoSketch()
{
    Canvas canvas(kPictureWidth, kPictureHeight);
    canvas.frame(0, 0, kPictureWidth - 1, kPictureHeight - 1);
    canvas.disc(128, 28, 14);       // sun
    canvas.line(2, 104, 157, 104);  // ground
    canvas.frame(40, 60, 100, 104); // house
    // The two roof lines meet at x = 70, the middle of the walls at 40 and 100, and overhang them
    // by six pixels on each side.
    canvas.line(34, 62, 70, 30);    // roof
    canvas.line(70, 30, 106, 62);
    canvas.fill(62, 80, 76, 104); // door
    canvas.frame(46, 68, 58, 78); // window
    canvas.frame(84, 68, 96, 78);
    return canvas;
}

Canvas RandomSketch(Random& random)
{
    Canvas canvas(kPictureWidth, kPictureHeight);
    canvas.frame(0, 0, kPictureWidth - 1, kPictureHeight - 1);
    const int shapes = random.between(3, 12);
    for (int i = 0; i < shapes; ++i) {
        const int x = random.between(0, kPictureWidth - 1);
        const int y = random.between(0, kPictureHeight - 1);
        switch (random.between(0, 3)) {
        case 0:
            canvas.disc(x, y, random.between(3, 20));
            break;
        case 1:
            canvas.fill(x, y, std::min(x + random.between(4, 40), kPictureWidth - 1),
                        std::min(y + random.between(4, 30), kPictureHeight - 1));
            break;
        case 2:
            // Pulling the far corner back to the edge keeps the right and bottom sides in the
            // picture, where clipping alone would drop them.
            canvas.frame(x, y, std::min(x + random.between(4, 60), kPictureWidth - 1),
                         std::min(y + random.between(4, 40), kPictureHeight - 1));
            break;
        default:
            canvas.line(x, y, random.between(0, kPictureWidth - 1), random.between(0, kPictureHeight - 1));
            break;
        }
    }
    return canvas;
}

// Words of the generated texts, with some of the code page's accented letters and
// punctuation so that conversions are exercised ("\xe9" is é and so on).
constexpr std::array<const char*, 40> kWords = {
    "meeting",
    "notes",
    "project",
    "budget",
    "call",
    "garden",
    "list",
    "ideas",
    "review",
    "draft",
    "quarterly",
    "caf\xe9",
    "M\xfcller",
    "na\xefve",
    "Stra\xdf"
    "e",
    "\x80"
    "20",
    "fianc\xe9"
    "e",
    "and",
    "the",
    "of",
    "to",
    "for",
    "with",
    "plan",
    "travel",
    "recipe",
    "book",
    "\x93quote\x94",
    "item",
    "todo",
    "\x96",
    "sketch",
    "weekly",
    "report",
    "phone",
    "address",
    "Zo\xeb",
    "\xa9"
    "1998",
    "r\xe9sum\xe9",
    "ok",
};

// Adds whole words until length is reached, then cuts to exactly length bytes, possibly inside a
// word. A space left at the end becomes a full stop, so the size holds: for length 8, "meeting
// notes" is cut to "meeting " and returned as "meeting.". Length 0 gives an empty text.
QByteArray Words(Random& random, int length)
{
    QByteArray text;
    text.reserve(length + 16);
    while (text.size() < length) {
        if (!text.isEmpty())
            text += ' ';
        text += kWords[size_t(random.between(0, int(kWords.size()) - 1))];
    }
    text.truncate(length);
    if (text.endsWith(' '))
        text[text.size() - 1] = '.';
    return text;
}

// A body of length characters (carriage returns not counted, as the note length
// counts them) in lines of up to 80, each starting with the "\r\n" that ends the
// line before.
QByteArray Body(Random& random, int length)
{
    QByteArray body;
    body.reserve(length + length / 20 + 8);
    int characters = 0;
    while (characters < length) {
        // The 1 taken off is the line break, which counts as one character. With length 20 and a
        // draw of 50 the line gets 19 characters, and 1 + 19 ends the loop at exactly 20. A line
        // of 0 still advances by one, so the loop always ends.
        const int line = std::min(random.between(0, 80), length - characters - 1);
        body += "\r\n";
        body += Words(random, line);
        characters += 1 + line;
    }
    return body;
}

// Depths of a random outline with runs down to the deepest level.
std::vector<int> OutlineDepths(Random& random, int count)
{
    std::vector<int> depths(size_t(std::max(count, 0)));
    int depth = 0;
    // The 19 notes after the middle each go one level deeper, enough to reach depth 19 from any
    // start. The size test below asks for more than 40 notes; with 41 the descent covers indexes
    // 21 to 39.
    const int deepDive = count / 2; // one branch reaching the deepest level, when there is room
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            depth = 0;
        } else if (i > deepDive && i <= deepDive + kMaxDepth && count > 2 * (kMaxDepth + 1)) {
            depth = std::min(depth + 1, kMaxDepth);
        } else {
            // Of these notes 40% go one level deeper, 30% stay level, 25% climb one to three
            // levels and 5% return to the top. No step goes down more than one level, which
            // BuildDatabase requires.
            const int roll = random.between(0, 99);
            if (roll < 40)
                depth = std::min(depth + 1, kMaxDepth);
            else if (roll < 70)
                ; // a sibling
            else if (roll < 95)
                depth = std::max(0, depth - random.between(1, 3));
            else
                depth = 0;
        }
        depths[size_t(i)] = depth;
    }
    return depths;
}

} // namespace

// Each packet takes a literal stretch up to the next run of three equal bytes, then that run as
// its fill. Shorter runs stay in the literal because a packet of their own costs three bytes
// before any literal. Every packet consumes at least one byte, and empty input gives empty output.
QByteArray PackSampleRows(const QByteArray& rows)
{
    // Each packet: control byte (repeats - 1 in bits 7..2, bit 8 of the literal length
    // in bit 0), literal length low byte, the literal bytes, the fill byte.
    constexpr int kMaxLiteral = 511;
    // Six bits hold repeats - 1, so 64 is the most one packet can repeat; the literal length has
    // nine bits, hence 511. Longer stretches go on in the next packet.
    constexpr int kMaxRepeat = 64;
    QByteArray packed;
    qsizetype i = 0;
    const qsizetype n = rows.size();
    while (i < n) {
        const qsizetype literalStart = i;
        while (i < n && i - literalStart < kMaxLiteral && RunLength(rows, i, 3) < 3)
            ++i;
        int literalLength = int(i - literalStart);
        char fill;
        int repeats;
        if (i < n) {
            repeats = RunLength(rows, i, kMaxRepeat);
            fill = rows[i];
            i += repeats;
        } else {
            // The data ended inside the literal: its last byte becomes the fill.
            --literalLength;
            // A packet cannot end without a fill byte. For the two bytes A B the literal shrinks
            // to A and B is the fill, repeated once. The literal held at least one byte here, so
            // its length cannot fall below zero.
            fill = rows[n - 1];
            repeats = 1;
        }
        // A literal of 300 bytes with 5 repeats gives (4 << 2) | 1 = 0x11, then 300 & 0xFF = 0x2C.
        packed += char(((repeats - 1) << 2) | (literalLength >> 8));
        packed += char(literalLength & 0xFF);
        packed += rows.mid(literalStart, literalLength);
        packed += fill;
    }
    return packed;
}

QByteArray BuildDatabase(const std::vector<SampleNote>& notes)
{
    if (notes.size() > size_t(kMaxEntries))
        return {};
    auto pdb = OpenPdbFromBytes(EmptyDatabaseTemplate(), QStringLiteral("template"));
    if (!pdb)
        return {};

    std::vector<QByteArray> records;
    records.reserve(notes.size());
    // showsChildren[d]: the children of the latest note at depth d are visible.
    std::array<bool, kMaxDepth + 2> showsChildren{};
    // Starting at -1 makes 0 the only depth the first note can have.
    int previousDepth = -1;
    for (const SampleNote& sample : notes) {
        if (sample.depth < 0 || sample.depth > kMaxDepth || sample.depth > previousDepth + 1)
            return {};
        previousDepth = sample.depth;
        // The order check above guarantees that the latest note one level up is the parent, so its
        // slot answers for all ancestors.
        const bool visible = sample.depth == 0 || showsChildren[size_t(sample.depth - 1)];
        // Visibility is handed down: under a collapsed top note an expanded child still stores
        // false here, so its own children stay hidden too.
        showsChildren[size_t(sample.depth)] = visible && sample.expanded;
        quint8 flags = 0;
        if (sample.expanded)
            flags |= kFlagExpanded;
        if (visible)
            flags |= kFlagVisible;
        if (sample.note.isPicture)
            flags |= kFlagPicture;
        if (sample.note.isReadOnly)
            flags |= kFlagReadOnly;
        records.push_back(EncodeRecord(sample.note, flags, sample.depth));

        PdbEntry entry;
        entry.size = qint32(records.back().size());
        // The private mark travels in the container's entry and not in the record's flag byte. The
        // category is cut to the four low bits to keep it clear of the attribute bits.
        entry.attributes = quint32(sample.note.category & 0x0F) | (sample.note.isPrivate ? kAttrPrivate : 0);
        pdb->entries.push_back(entry);
    }
    pdb->entryCount = int(pdb->entries.size());
    pdb->writing = true;

    qsizetype total = 0;
    for (const QByteArray& record : records)
        total += record.size();
    QByteArray image;
    image.reserve(80 + 8 * qsizetype(records.size()) + pdb->appInfoSize() + total);
    QBuffer buffer(&image);
    buffer.open(QIODevice::WriteOnly);
    if (WritePdbHeader(*pdb, buffer) != 0)
        return {};
    buffer.close();
    // The records must follow in the order of the entries, since the header describes them by that
    // order and their sizes.
    for (const QByteArray& record : records)
        image += record;
    return image;
}

QByteArray DemoDatabase()
{
    constexpr int kUnfiled = 0, kBusiness = 1, kPersonal = 2;
    std::vector<SampleNote> notes;
    // The returned reference points into the vector and is valid only until the next add, which
    // may move the notes. Changes to a note have to be made right after adding it.
    auto add = [&](NoteRecord note, int depth, bool expanded = false) -> NoteRecord& {
        notes.push_back({std::move(note), depth, expanded});
        return notes.back().note;
    };

    add(TextNote("Welcome to Brenmoor",
                 "\r\nEach note has a title line and a body."
                 "\r\nSub-notes hang below their parent; expand a branch to see them.",
                 kUnfiled),
        0, true);
    add(TextNote("Getting started", "\r\nOpen a branch, edit a note, save the database.", kUnfiled), 1, true);
    add(TextNote("Branches nest", "\r\nThis note is two levels deep.", kUnfiled), 2, true);
    add(TextNote("Deepest note of the demo", "\r\nThree levels below the top.", kUnfiled), 3);
    add(TextNote("A one-line note", "", kUnfiled), 1);

    add(TextNote("Projects", "\r\nWork in progress.", kBusiness), 0, true);
    add(TextNote("Quarterly review", "\r\nFigures due Friday.\r\nBudget: \x80 12,500", kBusiness), 1, true);
    add(TextNote("Slides", "\r\n1. Results\r\n2. Outlook\r\n3. Questions", kBusiness), 2);
    NoteRecord& terms =
        add(TextNote("Contract terms (read-only)",
                     "\r\nSigned copy; do not change.\r\nNotice period: 3 months.", kBusiness),
            1);
    terms.isReadOnly = 1;
    // This note is collapsed, so the two notes below it are stored without the visible flag.
    add(TextNote("Meetings", "\r\nA collapsed branch.", kBusiness), 0, false);
    add(TextNote("Monday stand-up", "\r\nShort and sweet.", kBusiness), 1);
    add(TextNote("Client call", "\r\nAsk about the \x93new\x94 schedule.", kBusiness), 1);

    add(TextNote("Personal", "\r\nThings at home.", kPersonal), 0, true);
    NoteRecord& secret = add(TextNote("Door code (private)", "\r\n4711", kPersonal), 1);
    secret.isPrivate = 1;
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the final e would become part of the character code.
    add(TextNote("Caf\xe9 cr\xe8me br\xfbl\xe9"
                 "e",
                 "\r\nCr\xe8me, sucre, \x9cufs \x96 bake at 150 \xb0"
                 "C.",
                 kPersonal),
        1);
    add(PictureNote("Sketch of the house", DemoSketch(), kPictureWidth, kPictureHeight), 1).category =
        kPersonal;

    return BuildDatabase(notes);
}

QByteArray GenerateDatabase(int count, quint32 seed, OutlineShape shape)
{
    // A negative count becomes 0 and gives a database without notes, while the upper limit keeps
    // BuildDatabase from refusing the list.
    count = std::clamp(count, 0, kMaxEntries);
    Random random(quint64(seed) * 0x2545F4914F6CDD1Dull + 1);
    // The zeros already are the flat outline, so that shape needs no branch below.
    std::vector<int> depths(size_t(count), 0);
    if (shape == OutlineShape::Mixed)
        depths = OutlineDepths(random, count);
    else if (shape == OutlineShape::Deep)
        for (int i = 0; i < count; ++i)
            depths[size_t(i)] = i % (kMaxDepth + 1);

    std::vector<SampleNote> notes;
    notes.reserve(size_t(count));
    int topCategory = 0;
    for (int i = 0; i < count; ++i) {
        const int depth = depths[size_t(i)];
        // In depth-first order a note has children exactly when the next one is deeper. Only such
        // notes draw for being expanded further down.
        const bool hasChildren = i + 1 < count && depths[size_t(i) + 1] > depth;
        // A whole branch shares the category drawn at its top note. Each shape starts at depth 0,
        // so the first note always draws one.
        if (depth == 0)
            topCategory = random.between(0, 2);

        const int titleLength = random.chance(90) ? random.between(20, 60) : random.between(61, 2000);
        NoteRecord note;
        if (random.chance(3)) {
            note =
                PictureNote(Words(random, titleLength), RandomSketch(random), kPictureWidth, kPictureHeight);
        } else {
            // The 85% applies to text notes only; the others keep just their title.
            const QByteArray body = random.chance(85) ? Body(random, random.between(20, 2000)) : QByteArray();
            note = TextNote(Words(random, titleLength), body);
        }
        note.category = topCategory;
        note.isPrivate = random.chance(8) ? 1 : 0;
        note.isReadOnly = random.chance(5) ? 1 : 0;
        notes.push_back({std::move(note), depth, hasChildren && random.chance(40)});
    }
    return BuildDatabase(notes);
}

} // namespace brenmoor
