#pragma once

// The text of a note in one of its two forms. A note read from a file and not yet
// needed keeps its bytes as the file stores them (a line feed alone ends a line),
// sharing the file image; the program's form (a carriage return before every line
// feed) is made the first time something reads the text, and kept. A text set by
// the program is in the program's form from the start.
//
// Readers get the program's form only; the writer asks for the stored form, which
// either holds (an untouched note's bytes go back to the file as they came, without
// a conversion there and back).

#include <QByteArray>

#include <vector>

namespace brenmoor {

class NoteText {
public:
    NoteText() = default;
    // A text in the program's form.
    NoteText(QByteArray text) : bytes_(std::move(text)) {}
    // A text as a file stores it; stored shares the file's bytes, which it keeps.
    // With endsAtFirstZero the text is the part of stored before its first zero
    // byte (all of it when there is none), found when the text is first used.
    static NoteText FromStored(QByteArray stored, bool endsAtFirstZero = false);

    // The program's form, converted on first use and kept from then on.
    const QByteArray& decoded() const
    {
        if (!isDecoded_)
            decode();
        return bytes_;
    }
    // The program's form without keeping a converted copy: for a pass over every
    // note that reads each text once (a streamed export).
    QByteArray decodedCopy() const;
    // Appends the program's form to out, converting into it without keeping a copy.
    void appendDecodedTo(QByteArray& out) const;
    // Gives a text still in its stored form bytes of its own, letting go of the file
    // image it shares; its form and content stay as they are.
    void ownBytes();
    // Whether the program's form has been made (or was given).
    bool isDecoded() const { return isDecoded_; }
    // The text as the file stores it while it is not yet converted, null once it is:
    // for a pass that only looks at the bytes and keeps nothing (the program's form
    // only adds a carriage return before every line feed).
    const QByteArray* undecodedStored() const { return isDecoded_ ? nullptr : &bytes(); }
    // The size of the program's form, without converting.
    qsizetype decodedSize() const;

    // The size of the stored form: the text without its carriage returns.
    qsizetype storedSize() const;
    // A bound for storedSize() known without reading the text: the bytes held.
    qsizetype storedSizeAtMost() const { return bytes_.size(); }
    // The stored form as it stands, when no carriage return has to be left out of it
    // (an untouched text read from a file, as a rule): the writer takes it as it is.
    // Null when the stored form has to be made (appendStoredTo).
    const QByteArray* storedAsItStands() const;
    // Appends the stored form (carriage returns left out) to out.
    void appendStoredTo(std::vector<char>& out) const;
    void appendStoredTo(QByteArray& out) const;

    // Equal when the program's forms are, whichever form each holds.
    friend bool operator==(const NoteText& a, const NoteText& b);

private:
    void decode() const;
    // The bytes, the stored form cut at its end first if that is still to be done.
    const QByteArray& bytes() const
    {
        if (endsAtFirstZero_)
            cutAtFirstZero();
        return bytes_;
    }
    void cutAtFirstZero() const;
    qsizetype lineFeeds() const;

    // The program's form once decoded, the stored form until then: leaving out the
    // carriage returns of either gives the stored form.
    mutable QByteArray bytes_;
    mutable qint32 lineFeeds_ = -1;       // of the stored form, counted when first asked
    mutable qint32 carriageReturns_ = -1; // of the stored form, counted when first asked
    mutable bool isDecoded_ = true;
    mutable bool endsAtFirstZero_ = false;
};

} // namespace brenmoor
