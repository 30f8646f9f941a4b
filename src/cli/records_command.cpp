// brenmoor-cli records FILE [--json]: every record decoded as a note, in file order.

#include "cli/cli_support.h"
#include "cli/command.h"
#include "cli/stream_output.h"

#include "storage/notes_format.h"
#include "storage/windows1252.h"

namespace brenmoor::cli {

namespace {

// Lists a database's records as text lines or as a JSON array, writing the output as it goes.
// RunRecords opens the file, peeks at each record once as a check, then walks them again, decoding
// each into a Record for RecordLine or RecordJson. The JSON is assembled by hand, one element at a
// time, so the full array never has to exist in memory; RunRecords itself adds the brackets and
// separating commas.
struct Record {
    int index;
    int size;
    int attributes;
    DecodedRecord note;
};

// A JSON string as QJsonDocument writes one: UTF-8, with the two-letter escapes it
// uses and \u00XX for the other control characters.
void AppendJsonString(QByteArray& out, const QByteArray& windows1252)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Escaping works on the UTF-8 bytes. In a multi-byte character each byte is 0x80 or above, so
    // none can be mistaken for a quote, a backslash or a control character.
    const QByteArray utf8 = FromWindows1252(windows1252).toUtf8();
    out.append('"');
    for (const char c : utf8) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass for a control
        // character without this cast.
        const quint8 u = quint8(c);
        if (u >= 0x20 && c != '"' && c != '\\') {
            out.append(c);
            continue;
        }
        // The backslash of the escape is written here once; each case adds just the part after it.
        out.append('\\');
        switch (c) {
        case '"':
            out.append('"');
            break;
        case '\\':
            out.append('\\');
            break;
        case '\b':
            out.append('b');
            break;
        case '\f':
            out.append('f');
            break;
        case '\n':
            out.append('n');
            break;
        case '\r':
            out.append('r');
            break;
        case '\t':
            out.append('t');
            break;
        default:
            out.append("u00").append(kHex[u >> 4]).append(kHex[u & 0x0F]);
        }
    }
    out.append('"');
}

// One record as an element of the indented array QJsonDocument writes: the fields in
// the order of their names, four spaces a level.
QByteArray RecordJson(const Record& record)
{
    const DecodedRecord& note = record.note;
    QByteArray out("    {\n");
    // Writes the key alone; the caller adds the value. number and boolean also end their line with
    // a comma, so the last field, width, is written without them.
    const auto field = [&out](const char* name) { out.append("        \"").append(name).append("\": "); };
    const auto number = [&](const char* name, qint64 value) {
        field(name);
        out.append(QByteArray::number(value)).append(",\n");
    };
    const auto boolean = [&](const char* name, bool value) {
        field(name);
        out.append(value ? "true" : "false").append(",\n");
    };
    number("attributes", record.attributes);
    // The category is the low four bits of the attributes: 0x11 gives category 1.
    number("category", record.attributes & 0x0F);
    number("depth", note.depth);
    number("flags", note.flags);
    // Picture fields are 0 for other notes, and text is empty for pictures, so the set of keys is
    // the same for each record.
    number("height", note.isPicture ? note.pictureHeight : 0);
    number("index", record.index);
    boolean("picture", note.isPicture);
    number("pictureSize", note.isPicture ? note.pictureData.size() : 0);
    boolean("private", (record.attributes & int(kAttrPrivate)) != 0);
    number("size", record.size);
    field("text");
    AppendJsonString(out, note.isPicture ? QByteArray() : note.text);
    out.append(",\n");
    field("title");
    AppendJsonString(out, note.title);
    out.append(",\n");
    field("width");
    out.append(QByteArray::number(note.isPicture ? note.pictureWidth : 0)).append("\n    }");
    return out;
}

// "  12 depth 2  cat 1  flags 0xc0  attr 0x11   845 B  private read-only expanded  Title"
QString RecordLine(const Record& record)
{
    const DecodedRecord& note = record.note;
    QStringList marks;
    if (record.attributes & int(kAttrPrivate))
        marks << QStringLiteral("private");
    if (note.isReadOnly)
        marks << QStringLiteral("read-only");
    if (note.isExpanded)
        marks << QStringLiteral("expanded");
    if (note.isPicture) {
        marks << (note.truncatedPicture ? QStringLiteral("picture (size fields missing)")
                                        : QStringLiteral("picture %1x%2, %3 bytes")
                                              .arg(note.pictureWidth)
                                              .arg(note.pictureHeight)
                                              .arg(note.pictureData.size()));
    } else {
        // Line breaks plus one: "a\nb" counts as 2 lines, and an empty text as 1.
        const qsizetype lines = note.text.count('\n') + 1;
        marks << (lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines));
    }
    // The title is indented two spaces per level, so depth 2 adds four. A negative depth is
    // treated as 0 for the indent, though the depth column prints it unchanged.
    return QString::asprintf("%4d depth %-2d cat %-2d flags 0x%02x attr 0x%02x %6d B  ", record.index,
                             int(note.depth), record.attributes & 0x0F, note.flags, record.attributes,
                             record.size) +
           marks.join(QLatin1Char(' ')) + QStringLiteral("  ") + QString(2 * qMax(0, int(note.depth)), u' ') +
           FromWindows1252(note.title) + QLatin1Char('\n');
}

int RunRecords(const QStringList& args)
{
    PrintCommandLine line;
    if (const int status =
            ParsePrintCommand(QStringLiteral("records"), args, QStringLiteral("The notes database."),
                              QStringLiteral("Print one JSON array."), &line);
        status >= 0)
        return status;
    const QString& path = line.path;
    int status = kExitOk;
    const std::unique_ptr<PdbFile> pdb = OpenDatabase(path, true, &status);
    if (!pdb)
        return status;

    // Every record is checked before the first is printed, so that a damaged file
    // gives its error and no partial list.
    for (int index = 0; index < pdb->entryCount; ++index) {
        RecordView view;
        // Any result other than 0 means the record could not be read.
        if (PeekPdbRecord(*pdb, index, view) != 0) {
            PrintError(QStringLiteral("%1: can't read record %2\n").arg(path).arg(index));
            return kExitFailed;
        }
    }
    // One record at a time, in memory bounded by the largest.
    StreamOutput out;
    if (line.json)
        out << "[\n";
    for (int index = 0; index < pdb->entryCount; ++index) {
        RecordView view;
        // The result needs no test here, since the first loop has already read this same index
        // successfully.
        PeekPdbRecord(*pdb, index, view);
        // Flags and category are joined into one attribute value, 0x10 and 1 into 0x11; the
        // formatters mask the category out again.
        const Record record{index, view.size, view.flags | view.category, DecodeRecord(view.data, view.size)};
        // The last element gets no comma, as JSON requires. With no records the loop is skipped
        // and the brackets alone form a valid empty array.
        if (line.json)
            out << RecordJson(record) << (index + 1 < pdb->entryCount ? ",\n" : "\n");
        else
            out << RecordLine(record).toUtf8();
    }
    if (line.json)
        out << "]\n";
    // Text still in the buffer is written by the destructor of out on return.
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

BRENMOOR_CLI_COMMAND("records", "FILE [--json]", "List every record decoded as a note, in file order.",
                     brenmoor::cli::RunRecords)
