// brenmoor-cli tree FILE [--json] [--hide-private]: the note tree as the program
// shows it after loading (all categories; private notes shown, or hidden as the
// password guards them), as JSON or as an indented outline.
// The output is written as it is produced, so a large database never exists twice
// in memory as text.

#include "cli/cli_ports.h"
#include "cli/cli_support.h"
#include "cli/command.h"
#include "cli/stream_output.h"

#include "storage/windows1252.h"

#include <QCommandLineParser>

namespace brenmoor::cli {

namespace {

using Output = StreamOutput;

// A JSON string of the note's Windows-1252 bytes.
QByteArray JsonString(const QByteArray& bytes)
{
    // Working byte by byte is sound after the conversion: in UTF-8 every byte of a multi-byte
    // character is 0x80 or more, so none can be mistaken for a quote, a backslash or a control
    // character.
    const QByteArray utf8 = FromWindows1252(bytes).toUtf8();
    QByteArray quoted;
    // The two extra bytes are for the quotes; escapes can make the array grow beyond this.
    quoted.reserve(utf8.size() + 2);
    quoted.append('"');
    for (const char c : utf8) {
        switch (c) {
        case '"':
            quoted.append("\\\"");
            break;
        case '\\':
            quoted.append("\\\\");
            break;
        case '\n':
            quoted.append("\\n");
            break;
        case '\r':
            quoted.append("\\r");
            break;
        case '\t':
            quoted.append("\\t");
            break;
        default:
            if (quint8(c) < 0x20)
                quoted.append("\\u00").append(QByteArray::number(quint8(c), 16).rightJustified(2, '0'));
            else
                quoted.append(c);
        }
    }
    quoted.append('"');
    return quoted;
}

// Any non-zero value counts as true. The picture flag is compared with 1 before it gets here, so
// other values of it print as false.
const char* JsonBool(qint32 value)
{
    return value ? "true" : "false";
}

// Writes the children of parent as one array, depth first; a null parent means the top level. The
// opening bracket continues the caller's line and no newline follows the closing one, so the
// caller has to add it.
void WriteJsonNotes(Output& out, Workspace& workspace, const TreeItem* parent, int level)
{
    const NoteTree& tree = workspace.document().visibleTree();
    const int count = tree.childCount(parent);
    if (count == 0) {
        out << "[]";
        return;
    }
    const QByteArray indent(2 * level, ' ');
    out << "[\n";
    for (int row = 0; row < count; ++row) {
        const TreeItem* item = tree.childAt(parent, row);
        const NoteRecord& note = workspace.document().mainStore().at(item->data());
        // Holds the indentation and the opening quote of the key, which is why the key strings
        // below lack theirs.
        const QByteArray field = indent + "    \"";
        out << indent << "  {\n";
        out << field << "noteId\": " << qint64(note.noteId) << ",\n";
        out << field << "parentId\": " << qint64(note.parentId) << ",\n";
        out << field << "siblingOrder\": " << qint64(note.siblingOrder) << ",\n";
        // The title comes from the tree item and the text from the note record, so the two are
        // read from different objects.
        out << field << "title\": " << JsonString(item->text()) << ",\n";
        out << field << "text\": " << JsonString(note.textCopy()) << ",\n";
        out << field << "category\": " << qint64(note.category) << ",\n";
        out << field << "private\": " << JsonBool(note.isPrivate) << ",\n";
        out << field << "readOnly\": " << JsonBool(note.isReadOnly) << ",\n";
        out << field << "picture\": " << JsonBool(note.isPicture == 1) << ",\n";
        out << field << "width\": " << qint64(note.pictureWidth) << ",\n";
        out << field << "height\": " << qint64(note.pictureHeight) << ",\n";
        out << field << "pictureSize\": " << qint64(note.pictureSize()) << ",\n";
        out << field << "expanded\": " << JsonBool(item->isExpanded()) << ",\n";
        out << field << "children\": ";
        // Two levels per generation, since indentation is two spaces a level. At level 0 braces
        // stand at column 2 and fields at 4; the children get level 2, with braces at 6, fields at
        // 8 and the closing bracket at 4, under "children".
        WriteJsonNotes(out, workspace, item, level + 2);
        // JSON allows no comma after the last element, so the last row closes without one.
        out << "\n" << indent << (row + 1 < count ? "  },\n" : "  }\n");
    }
    out << indent << "]";
}

// The category name of a top-level note, as the Display combo shows it.
QByteArray CategoryName(const Workspace& workspace, int slot)
{
    // A slot without an entry gives an empty name, and the outline then prints the category number
    // in its place.
    const ComboEntry* entry = workspace.categories.entryOfSlot(slot);
    return entry ? entry->text : QByteArray();
}

// One line per note: "[-]" an expanded branch, "[+]" a collapsed one; the category
// after each top-level title and the note's flags in braces.
void WriteOutline(Output& out, const Workspace& workspace, const TreeItem* parent, int level)
{
    const NoteTree& tree = workspace.document().visibleTree();
    const int count = tree.childCount(parent);
    for (int row = 0; row < count; ++row) {
        const TreeItem* item = tree.childAt(parent, row);
        const NoteRecord& note = workspace.document().mainStore().at(item->data());
        // Four spaces per level plus a marker that is also four wide, so a leaf's title lines up
        // with those of its sibling branches: at level 1 both start at column 8.
        QByteArray line(4 * level, ' ');
        line += item->hasChildren() ? (item->isExpanded() ? "[-] " : "[+] ") : "    ";
        line += FromWindows1252(item->text()).toUtf8();
        if (level == 0) {
            const QByteArray category = CategoryName(workspace, note.category);
            line += "  (" +
                    (category.isEmpty() ? QByteArray::number(note.category)
                                        : FromWindows1252(category).toUtf8()) +
                    ")";
        }
        // Collected first and joined afterwards, so the braces appear only when there is a flag,
        // for example "  {private, picture 160x120}".
        QByteArrayList flags;
        if (note.isPrivate)
            flags << "private";
        if (note.isReadOnly)
            flags << "read-only";
        if (note.isPicture == 1)
            flags << "picture " + QByteArray::number(note.pictureWidth) + "x" +
                         QByteArray::number(note.pictureHeight);
        if (!flags.isEmpty())
            line += "  {" + flags.join(", ") + "}";
        out << line << "\n";
        // Collapsed branches are descended into as well; "[+]" records the state but leaves
        // nothing out.
        WriteOutline(out, workspace, item, level + 1);
    }
}

int RunTree(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The notes database (.pdb)."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral(
            "Print a JSON array of the top-level notes, each with its sub-notes in \"children\"."));
    const QCommandLineOption hidePrivate(
        QStringLiteral("hide-private"),
        QStringLiteral("Leave out the private notes, as the program shows the tree while they are hidden. "
                       "Hiding is a view guard: the file holds private notes in the clear."));
    parser.addOption(json);
    parser.addOption(hidePrivate);
    if (const int status = ParseCommandLine(parser, QStringLiteral("tree"), args, 1, 1); status >= 0)
        return status;

    CliWorkspace session;
    // Unlike the parser, load() reports success as kExitOk, so the test here is against that value
    // and not for >= 0.
    if (const int status = session.load(parser.positionalArguments().first()); status != kExitOk)
        return status;
    Workspace& workspace = session.workspace();
    if (parser.isSet(hidePrivate)) {
        // Hiding asks for nothing; only showing again would need the password.
        workspace.display().privateHidden = true;
        // The flag alone doesn't change the tree already loaded. The refresh has to follow it and
        // come before the output, because both writers walk the visible tree.
        workspace.displayRefresh().RefreshTree();
    }

    Output out;
    if (parser.isSet(json)) {
        // A tree without notes prints "[]" here, while the outline prints nothing at all; both end
        // with status 0.
        WriteJsonNotes(out, workspace, nullptr, 0);
        out << "\n";
    } else {
        WriteOutline(out, workspace, nullptr, 0);
    }
    return kExitOk;
}

} // namespace

} // namespace brenmoor::cli

// Stands outside the namespaces, so the handler is named in full. The unnamed namespace around
// RunTree doesn't get in the way, as its members can be named through the enclosing one within the
// same source file.
BRENMOOR_CLI_COMMAND("tree", "FILE [--json] [--hide-private]",
                     "Print the note tree as the program shows it after loading.", brenmoor::cli::RunTree)
