/*
 * Checks the run-length packing of picture rows in both directions, first against streams written
 * out by hand and then against a slow packer that works byte by byte. A packet is a control byte,
 * the low byte of the literal length, the literal bytes and one fill byte that is repeated. Most
 * round trips unpack at a width of 8, where a row is one byte and the height is therefore the byte
 * count. Damaged streams, the inverted form for display and the allowed picture sizes are tested
 * last.
 */
#include "pictures/picture_codec.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

namespace brenmoor {
namespace {

// Takes int so that values above 127 can be listed without casts.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(quint8(v)));
    return out;
}

// Splits a packed stream into its packets (control, literal length, literal, fill).
struct Packet {
    // The repeat count less one, times four, with the ninth bit of the literal length in bit 0.
    int control;
    int literalLength;
    QByteArray literal;
    int fill;
};

// Expects whole packets, as PackPicture makes them, because the bytes of a packet are read without
// checking that they exist.
std::vector<Packet> Packets(const QByteArray& packed)
{
    std::vector<Packet> packets;
    qsizetype pos = 0;
    while (pos < packed.size()) {
        Packet p{};
        p.control = quint8(packed[pos]);
        // Control 1 with a length byte of 255 gives 256 + 255 = 511, the longest literal.
        p.literalLength = ((p.control & 1) << 8) | quint8(packed[pos + 1]);
        p.literal = packed.mid(pos + 2, p.literalLength);
        p.fill = quint8(packed[pos + 2 + p.literalLength]);
        // The three bytes besides the literal are control, length and fill.
        pos += 3 + p.literalLength;
        packets.push_back(p);
    }
    EXPECT_EQ(pos, packed.size()) << "packets must end exactly at the end";
    return packets;
}

TEST(PictureCodec, UnpacksTheDocumentedStream)
{
    const QByteArray packed = Bytes({8, 2, 0x0F, 0xF0, 0x00});
    // 3 repeats of the fill after the two literal bytes: 5 bytes; a 40 x 1 picture.
    EXPECT_EQ(UnpackPicture(packed, 40, 1, false), Bytes({0x0F, 0xF0, 0x00, 0x00, 0x00}));
    // Inversion applies to the literal and the fill alike.
    EXPECT_EQ(UnpackPicture(packed, 40, 1, true), Bytes({0xF0, 0x0F, 0xFF, 0xFF, 0xFF}));
}

TEST(PictureCodec, Packs130ZerosAsTwoRunsAndAShortLiteral)
{
    const QByteArray packed = PackPicture(QByteArray(130, '\0'));
    // 130 is 64 + 64 + 2. A full run has the control (64 - 1) * 4 = 0xFC, and the two bytes left
    // are too few for a run packet, so they become a literal.
    EXPECT_EQ(packed, Bytes({0xFC, 0, 0x00, 0xFC, 0, 0x00, 0x00, 2, 0x00, 0x00, 0x00}));
    // The last packet decodes one byte more than the picture; it is discarded.
    EXPECT_EQ(UnpackPicture(packed, 8, 130, false), QByteArray(130, '\0'));
}

TEST(PictureCodec, PacksARampAsAFullLiteralAndTheRest)
{
    QByteArray ramp;
    for (int i = 0; i < 600; ++i)
        ramp.append(char(i % 256));
    const auto packets = Packets(PackPicture(ramp));
    // No two neighbours are equal, so the first packet takes 511 literal bytes and uses its fill
    // for byte 511. That covers 512 bytes and leaves 88.
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].control, 1);
    EXPECT_EQ(packets[0].literalLength, 511);
    EXPECT_EQ(packets[0].literal, ramp.left(511));
    EXPECT_EQ(packets[0].fill, quint8(ramp[511]));
    EXPECT_EQ(packets[1].control, 0);
    EXPECT_EQ(packets[1].literalLength, 88);
    EXPECT_EQ(packets[1].literal, ramp.mid(512));
    // The input is used up, so the fill is a zero beyond its end.
    EXPECT_EQ(packets[1].fill, 0);
}

TEST(PictureCodec, PacketChoicesAtTheEdges)
{
    struct Case {
        const char* name;
        QByteArray input;
        QByteArray packed;
    };
    const std::vector<Case> cases = {
        {"run of exactly 4", Bytes({7, 7, 7, 7}), Bytes({0x0C, 0, 7})},
        {"run of 3 is a literal", Bytes({7, 7, 7}), Bytes({0, 3, 7, 7, 7, 0})},
        {"one byte", Bytes({9}), Bytes({0, 1, 9, 0})},
        {"run of 64 then 1", QByteArray(64, 'a') + "b", Bytes({0xFC, 0, 'a', 0, 1, 'b', 0})},
        {"run of 65", QByteArray(65, 'a'), Bytes({0xFC, 0, 'a', 0, 1, 'a', 0})},
        // A literal stops where three equal bytes begin; they become its fill run.
        {"literal then triple", Bytes({1, 2, 3, 3, 3, 4}), Bytes({0x08, 2, 1, 2, 3, 0, 1, 4, 0})},
        {"two equal then other", Bytes({5, 5, 6, 6, 6, 6, 6}), Bytes({0x10, 2, 5, 5, 6})},
    };
    // The comparison is in hex so that a failure shows readable bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(PackPicture(c.input).toHex(' '), c.packed.toHex(' ')) << c.name;
        EXPECT_EQ(UnpackPicture(PackPicture(c.input), 8, int(c.input.size()), false), c.input) << c.name;
    }
}

// The packing steps written out one byte at a time, as a reference for the fast one.
QByteArray ReferencePack(const QByteArray& input)
{
    QByteArray out;
    const qsizetype n = input.size();
    auto at = [&](qsizetype i) { return quint8(input[i]); };
    // Counts equal bytes up to 64, the most a control byte can carry with its two low bits left
    // free.
    auto run = [&](qsizetype from) {
        qsizetype r = 1;
        while (from + r < n && r < 64 && at(from + r) == at(from))
            ++r;
        return r;
    };
    qsizetype s = 0;
    while (s < n) {
        const qsizetype r = run(s);
        // Four or more equal bytes get a packet with no literal. A shorter run starts a literal
        // instead.
        if (r >= 4) {
            out.append(char((r - 1) * 4)).append('\0').append(char(at(s)));
            s += r;
            continue;
        }
        QByteArray literal = input.mid(s, r);
        qsizetype next = s + r;
        // This byte ended the run and so differs from it. It cannot complete a triple, which is
        // why it is taken without the test below.
        if (next < n)
            literal.append(char(at(next++)));
        bool full = false;
        while (next < n) {
            literal.append(char(at(next++)));
            const qsizetype l = literal.size();
            // The three equal bytes are given back, so that the run is measured from the first of
            // them and can go on past the third.
            if (l >= 3 && literal[l - 1] == literal[l - 2] && literal[l - 2] == literal[l - 3]) {
                literal.chop(3);
                next -= 3;
                break;
            }
            // This comes after the triple test, so a triple that ends on byte 511 still becomes a
            // fill run.
            if (l == 511) {
                full = true;
                break;
            }
        }
        // These values stand when the input ends inside the literal. The packet then decodes to
        // one zero byte more than the input.
        quint8 fill = 0;
        qsizetype repeat = 1;
        // After a full literal the fill takes a single byte, even where a longer run begins.
        if (full) {
            if (next < n)
                fill = at(next++);
        } else if (next < n) {
            fill = at(next);
            repeat = run(next);
            next += repeat;
        }
        // A literal of 300 bytes sets bit 0 here and leaves 300 % 256 = 44 for the length byte.
        out.append(char((repeat - 1) * 4 + (literal.size() > 255 ? 1 : 0)));
        out.append(char(literal.size() % 256));
        out.append(literal);
        out.append(char(fill));
        s = next;
    }
    return out;
}

TEST(PictureCodec, PacksExactlyAsTheStepByStepReference)
{
    // The fixed seed gives the same inputs on each run, so a reported round can be repeated.
    QRandomGenerator random(99);
    for (int round = 0; round < 400; ++round) {
        // Inputs from a few symbols with runs of random length, so that every branch
        // of the packet choice comes up, at sizes around the 511-byte literal limit.
        const int symbols = 1 + random.bounded(round % 2 ? 3 : 256);
        // Every third round stays within 40 bytes, where the end of the input matters most.
        const int size = 1 + random.bounded(round % 3 == 0 ? 40 : 3000);
        QByteArray input;
        while (input.size() < size)
            input.append(
                QByteArray(1 + random.bounded(random.bounded(2) ? 3 : 80), char(random.bounded(symbols))));
        input.truncate(size);
        ASSERT_EQ(PackPicture(input).toHex(), ReferencePack(input).toHex()) << "round " << round;
    }
}

TEST(PictureCodec, RoundTripsEveryKindOfContent)
{
    QRandomGenerator random(1234);
    std::vector<std::pair<const char*, QByteArray>> inputs;
    // 100 bytes by 500 rows is the size of the largest picture, 800 x 500.
    QByteArray noise(100 * 500, '\0');
    for (auto& b : noise)
        b = char(random.bounded(256));
    inputs.emplace_back("noise", noise);
    QByteArray sparse(100 * 500, '\0');
    for (int i = 0; i < 400; ++i)
        sparse[random.bounded(int(sparse.size()))] = char(random.bounded(256));
    inputs.emplace_back("sparse", sparse);
    QByteArray runs;
    // The lengths pass both 64 and 128, where a run has to be split.
    for (int length = 1; length < 140; ++length)
        runs.append(QByteArray(length, char(length % 3 == 0 ? 0xFF : length)));
    inputs.emplace_back("runs of every length", runs);
    // Runs of two never stop a literal, so this input gives full-length ones.
    QByteArray pairs;
    for (int i = 0; i < 3000; ++i)
        pairs.append(char((i / 2) % 2 ? 0xAA : 0x55));
    inputs.emplace_back("pairs", pairs);
    // Runs of three are too short for a packet of their own, yet they end a literal that is
    // already open.
    QByteArray triples;
    for (int i = 0; i < 3000; ++i)
        triples.append(char((i / 3) % 5));
    inputs.emplace_back("triples", triples);
    inputs.emplace_back("white", QByteArray(20 * 125, '\0'));
    inputs.emplace_back("black", QByteArray(20 * 125, char(0xFF)));

    for (const auto& [name, rows] : inputs) {
        const QByteArray packed = PackPicture(rows);
        // Guards against packets so short that their three extra bytes would more than double the
        // data.
        EXPECT_LE(packed.size(), 2 * rows.size()) << name;
        EXPECT_EQ(UnpackPicture(packed, 8, int(rows.size()), false), rows) << name;
        QByteArray inverted = rows;
        for (auto& b : inverted)
            b = char(~b);
        EXPECT_EQ(UnpackPicture(packed, 8, int(rows.size()), true), inverted) << name;
    }
}

TEST(PictureCodec, DamagedStreamsStayWithinThePicture)
{
    // Short streams leave the rest white; truncated packets stop cleanly; a stream
    // longer than the picture is cut.
    EXPECT_EQ(UnpackPicture(QByteArray(), 16, 2, false), QByteArray(4, '\0'));
    // The missing part is white in the inverted form too, so it is filled with 0xFF and not with
    // zero.
    EXPECT_EQ(UnpackPicture(QByteArray(), 16, 2, true), QByteArray(4, char(0xFF)));
    // The packet claims five literal bytes but has two. Those two are kept.
    EXPECT_EQ(UnpackPicture(Bytes({0x00, 5, 1, 2}), 16, 2, false), Bytes({1, 2, 0, 0}));
    EXPECT_EQ(UnpackPicture(Bytes({0xFC}), 16, 2, false), QByteArray(4, '\0'));
    // The control and length claim 511 literal bytes, and none follow.
    EXPECT_EQ(UnpackPicture(Bytes({0xFD, 0xFF}), 16, 2, false), QByteArray(4, '\0'));
    // Two runs of 64 make 128 bytes for a picture of four.
    EXPECT_EQ(UnpackPicture(Bytes({0xFC, 0, 9, 0xFC, 0, 9}), 16, 2, false), QByteArray(4, char(9)));
    EXPECT_TRUE(UnpackPicture(Bytes({0xFC, 0, 9}), 0, 5, false).isEmpty());
    EXPECT_TRUE(UnpackPicture(Bytes({0xFC, 0, 9}), 8, -1, false).isEmpty());
    // A width that is not a multiple of 8 still gives rows of ceil(width / 8) bytes.
    EXPECT_EQ(UnpackPicture(Bytes({0x04, 0, 3}), 9, 1, false), Bytes({3, 3}));
}

TEST(PictureCodec, UnpacksForTheNotePane)
{
    NoteRecord note;
    note.isPicture = 1;
    note.pictureWidth = 160;
    note.pictureHeight = 125;
    QByteArray rows(20 * 125, '\0');
    rows[0] = char(0x80); // top left pixel black
    note.pictureData = PackPicture(rows);
    const QByteArray shown = UnpackForDisplay(note);
    ASSERT_EQ(shown.size(), 2500);
    // The display form is inverted, so the black pixel 0x80 becomes 0x7F and white bytes become
    // 0xFF.
    EXPECT_EQ(quint8(shown[0]), 0x7F);
    EXPECT_EQ(quint8(shown[1]), 0xFF);

    // The packed data is still in the note, so it is the flag that decides.
    note.isPicture = 0;
    EXPECT_TRUE(UnpackForDisplay(note).isEmpty());
}

TEST(PictureCodec, AllowedSizes)
{
    for (int w : {160, 320, 480, 640, 800})
        EXPECT_TRUE(IsPictureWidth(w));
    for (int h : {125, 250, 375, 500})
        EXPECT_TRUE(IsPictureHeight(h));
    // 125 is a height and not a width, and 1600 is a multiple of 160 but above the limit of 800.
    for (int bad : {0, 100, 125, 161, 1600})
        EXPECT_FALSE(IsPictureWidth(bad)) << bad;
    for (int bad : {0, 160, 126, 1000})
        EXPECT_FALSE(IsPictureHeight(bad)) << bad;
}

} // namespace
} // namespace brenmoor
