#pragma once

// The records of a save on their way to the file, in as few writes as the file image
// allows. Bytes the image holds right where the output has got to in it (an untouched
// note's flags, depth, title, text and terminator, a picture as it was read) are not
// copied: they extend a run of image bytes that goes to the device in one write, straight
// from the image. Everything else is gathered in a buffer and written a block at a time.
// The bytes written are exactly those added, in order; only the number of writes
// differs.

#include <QByteArray>
#include <QIODevice>

#include <vector>

namespace brenmoor {

class RecordOutput {
public:
    // The part of a record bytes belong to, for telling which write failed.
    enum class Part { Record, PictureSize, Picture };

    // image: the bytes of the file the records were read from (may be empty); it must
    // stay alive and unchanged until finish().
    RecordOutput(QIODevice& out, const QByteArray& image);

    // Starts a part of a record (the bytes added until the next begin() belong to it): a
    // failure names the part of the first byte the device did not take. A part is also
    // the unit a device's short write is judged by: one that stops inside a part ends
    // the writing there, as a write of that part alone would have; one that stops where
    // a part begins is followed by another write, which gets the device's reason.
    void begin(Part part);
    // Adds size bytes at data to the current part. False once a write has failed.
    bool add(const char* data, qsizetype size);
    // Writes whatever is still held. False when a write failed.
    bool finish();
    // After a failure: the part of the first byte the device did not take.
    Part failedPart() const { return failedPart_; }

private:
    bool inImage(const char* data, qsizetype size) const;
    qint64 heldBytes() const;
    bool startsPart(qint64 at) const;
    bool flushRun();
    bool flushGathered();
    bool writeOut(const char* data, qsizetype size);

    QIODevice& out_;
    const char* imageBegin_;
    const char* imageEnd_;
    // The run of image bytes not written yet, [runBegin_, runEnd_), or nothing.
    const char* runBegin_ = nullptr;
    const char* runEnd_ = nullptr;
    // Bytes from elsewhere not written yet (empty while a run is held).
    std::vector<char> gathered_;
    // Output offsets at which parts begin: the part the bytes not written yet begin in,
    // and every part begun after it.
    std::vector<std::pair<qint64, Part>> parts_;
    qint64 written_ = 0; // bytes the device has taken
    Part failedPart_ = Part::Record;
    bool failed_ = false;
};

} // namespace brenmoor
