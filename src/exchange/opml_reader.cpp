/*
 * Reads OPML in one pass over the XML stream. Reader::read passes start and end tags to start()
 * and end(), which keep the stack of open elements, the stack of children lists and the outline
 * level in step. The first call to refuse() ends the loop, and read() then drops the partly built
 * outline, so a caller gets either a complete outline or an error.
 */
#include "exchange/opml_reader.h"

#include "storage/windows1252.h"

#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace brenmoor {

namespace {

// What an open element means by its place, not by its name alone: an outline element inside head
// or inside an unknown element is Other and makes no note.
enum class Element { Opml, Head, Body, Outline, Other };

// Pairs of carriage return and line feed must go first, or each would count as two breaks. With a
// space as lineBreak, "a\r\nb\rc" becomes "a b c".
QString Unified(const QString& text, const QString& lineBreak)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), lineBreak);
    return out;
}

// Good for one read() only: that call moves the result out, while lists_ holds pointers into it.
class Reader {
public:
    Reader(const QByteArray& bytes, const OpmlLimits& limits) : xml_(bytes), limits_(limits)
    {
        // With at least one level, the outlines directly under the body always have a list to go
        // into and are not counted as flattened.
        limits_.maxLevels = std::max(1, limits_.maxLevels);
        lists_.push_back(&result_.outline.notes);
    }

    OpmlReadResult read()
    {
        // A refusal stops the loop at once, so no later token can replace the reason already set.
        while (!xml_.atEnd() && result_.error.isEmpty()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::DTD:
                refuse(QStringLiteral("It declares a document type, which outline files do not use; such "
                                      "declarations can hide entity expansion attacks."));
                break;
            case QXmlStreamReader::EntityReference:
                refuse(QStringLiteral("It refers to an entity (&%1;) that XML does not define.")
                           .arg(xml_.name().toString()));
                break;
            case QXmlStreamReader::StartElement:
                start();
                break;
            case QXmlStreamReader::EndElement:
                end();
                break;
            default:
                break;
            }
        }
        // The parser's own error is reported only when nothing was refused before. Its final full
        // stop is cut off because the sentence goes on with the position.
        if (result_.error.isEmpty() && xml_.hasError())
            refuse(QStringLiteral("It is not a well-formed XML file: %1 (line %2, column %3).")
                       .arg(xml_.errorString().chopped(xml_.errorString().endsWith(QLatin1Char('.')) ? 1 : 0))
                       .arg(xml_.lineNumber())
                       .arg(xml_.columnNumber()));
        if (result_.error.isEmpty() && !sawRoot_)
            refuse(QStringLiteral("It is not an OPML file: it holds no XML elements."));
        if (!result_.error.isEmpty()) {
            // Outlines read before the error are dropped together with their counts.
            result_.outline = Outline();
            result_.lossyNotes = result_.flattenedNotes = 0;
            return std::move(result_);
        }
        result_.ok = true;
        return std::move(result_);
    }

private:
    struct Open {
        Element kind;
        bool holdsList; // an outline whose children list is on lists_
    };

    void refuse(const QString& reason) { result_.error = reason; }

    void start()
    {
        // open_ does not yet include this element. With maxNesting 1000, the element that would be
        // the 1001st inside the others is refused.
        if (int(open_.size()) >= limits_.maxNesting) {
            refuse(QStringLiteral("Its elements are nested more than %1 deep.").arg(limits_.maxNesting));
            return;
        }
        const QStringView name = xml_.name();
        if (open_.empty()) {
            if (sawRoot_ || name != QLatin1String("opml")) {
                refuse(QStringLiteral("It is not an OPML file: its first element is <%1>, not <opml>.")
                           .arg(name.toString()));
                return;
            }
            sawRoot_ = true;
            open_.push_back({Element::Opml, false});
            return;
        }
        const Element parent = open_.back().kind;
        Element kind = Element::Other;
        if (parent == Element::Opml && name == QLatin1String("head"))
            kind = Element::Head;
        else if (parent == Element::Opml && name == QLatin1String("body"))
            kind = Element::Body;
        else if ((parent == Element::Body || parent == Element::Outline) && name == QLatin1String("outline"))
            kind = Element::Outline;
        // Elements that make no note are pushed too, because end() pops one entry for every end
        // tag.
        if (kind != Element::Outline) {
            open_.push_back({kind, false});
            return;
        }
        // Checked before the note is added: exactly maxNotes outlines pass, and the next one is
        // refused.
        if (++notes_ > limits_.maxNotes) {
            refuse(QStringLiteral("It holds more outlines than the database has room for (%1 more notes).")
                       .arg(limits_.maxNotes));
            return;
        }
        const int level = ++outlineLevel_;
        // Adding to this list may move its notes in memory. No pointer on lists_ is hurt by that:
        // those to the children of earlier notes here were popped when their outlines ended.
        std::vector<OutlineNode>& into = *lists_.back();
        into.push_back(nodeFromAttributes());
        if (level > limits_.maxLevels)
            ++result_.flattenedNotes;
        // At maxLevels no new list is pushed, so deeper outlines land in the list their ancestor
        // is in. With maxLevels 2 and A holding B holding C, both B and C become children of A, in
        // that order, and C is counted as flattened.
        const bool holdsList = level < limits_.maxLevels;
        if (holdsList)
            lists_.push_back(&into.back().children);
        open_.push_back({Element::Outline, holdsList});
    }

    void end()
    {
        if (open_.empty())
            return;
        // Only outlines above maxLevels pushed a list; popping for others would send the following
        // notes to the wrong parent.
        if (open_.back().holdsList)
            lists_.pop_back();
        if (open_.back().kind == Element::Outline)
            --outlineLevel_;
        open_.pop_back();
    }

    OutlineNode nodeFromAttributes()
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        QString title = attributes.value(QLatin1String("text")).toString();
        // The fallback depends on the attribute being absent, not empty: an empty "text" gives an
        // empty title even beside a filled "title".
        if (!attributes.hasAttribute(QLatin1String("text")))
            title = attributes.value(QLatin1String("title")).toString();
        const QString body = attributes.value(QLatin1String("_note")).toString();
        bool titleLossless = true;
        bool bodyLossless = true;
        OutlineNode node;
        node.title = ToWindows1252(Unified(title, QStringLiteral(" ")), &titleLossless);
        node.body = ToWindows1252(Unified(body, QStringLiteral("\r\n")), &bodyLossless);
        // One note counts once, even when both its title and its body lost characters.
        if (!titleLossless || !bodyLossless)
            ++result_.lossyNotes;
        // Undoes percent-encoding, so "my%20map.png" gives "my map.png". Only the file name is
        // recorded here; isPicture and the picture data are left as they are.
        if (attributes.value(QLatin1String("type")) == QLatin1String("picture"))
            node.pictureFile = QUrl::fromPercentEncoding(attributes.value(QLatin1String("url")).toUtf8());
        return node;
    }

    QXmlStreamReader xml_;
    OpmlLimits limits_;
    OpmlReadResult result_;
    std::vector<Open> open_;
    // The children lists outlines are added to: the outline's top level, then those of
    // the open outlines above maxLevels.
    std::vector<std::vector<OutlineNode>*> lists_;
    int notes_ = 0;
    int outlineLevel_ = 0; // open outlines
    bool sawRoot_ = false;
};

} // namespace

OpmlReadResult ReadOpml(const QByteArray& bytes, const OpmlLimits& limits)
{
    return Reader(bytes, limits).read();
}

} // namespace brenmoor
