#include "storage/record_output.h"

#include <algorithm>
#include <cstring>

namespace brenmoor {

namespace {

// Bytes from elsewhere gathered before they go to the device in one write.
constexpr size_t kGatherBytes = 256 * 1024;
// Image bytes gathered before they go to the device: a megabyte, so that the disk
// starts on the first while the rest of the records are still being laid out.
constexpr qsizetype kRunBytes = 1024 * 1024;

} // namespace

RecordOutput::RecordOutput(QIODevice& out, const QByteArray& image)
    : out_(out), imageBegin_(image.constData()), imageEnd_(image.constData() + image.size())
{
    gathered_.reserve(kGatherBytes + 4096);
}

bool RecordOutput::inImage(const char* data, qsizetype size) const
{
    return imageBegin_ && data >= imageBegin_ && data <= imageEnd_ && size <= imageEnd_ - data;
}

qint64 RecordOutput::heldBytes() const
{
    return runBegin_ ? qint64(runEnd_ - runBegin_) : qint64(gathered_.size());
}

void RecordOutput::begin(Part part)
{
    parts_.emplace_back(written_ + heldBytes(), part);
}

bool RecordOutput::startsPart(qint64 at) const
{
    const auto it = std::lower_bound(
        parts_.begin(), parts_.end(), at,
        [](const std::pair<qint64, Part>& mark, qint64 offset) { return mark.first < offset; });
    return it != parts_.end() && it->first == at;
}

bool RecordOutput::add(const char* data, qsizetype size)
{
    if (failed_)
        return false;
    if (size <= 0)
        return true;
    if (runBegin_) {
        // The same bytes as the image's next ones (the very bytes, or a copy of them).
        if (size <= imageEnd_ - runEnd_ &&
            (data == runEnd_ || std::memcmp(runEnd_, data, size_t(size)) == 0)) {
            runEnd_ += size;
            if (runEnd_ - runBegin_ < kRunBytes)
                return true;
            // Written so far; the run goes on from where it stands in the image.
            const char* const at = runEnd_;
            if (!flushRun())
                return false;
            runBegin_ = runEnd_ = at;
            return true;
        }
        if (!flushRun())
            return false;
    }
    if (inImage(data, size)) {
        // The bytes gathered just before may be the image's bytes before these: then
        // the run starts there and the gathered copy is not written.
        const qsizetype gathered = qsizetype(gathered_.size());
        if (gathered > 0 && gathered <= data - imageBegin_ &&
            std::memcmp(data - gathered, gathered_.data(), size_t(gathered)) == 0) {
            runBegin_ = data - gathered;
            gathered_.clear();
        } else {
            if (!flushGathered())
                return false;
            runBegin_ = data;
        }
        runEnd_ = data + size;
        return true;
    }
    gathered_.insert(gathered_.end(), data, data + size);
    return gathered_.size() < kGatherBytes || flushGathered();
}

bool RecordOutput::finish()
{
    if (failed_)
        return false;
    return runBegin_ ? flushRun() : flushGathered();
}

bool RecordOutput::flushRun()
{
    const char* begin = runBegin_;
    const qsizetype size = runEnd_ - runBegin_;
    runBegin_ = runEnd_ = nullptr;
    return writeOut(begin, size);
}

bool RecordOutput::flushGathered()
{
    const bool ok = writeOut(gathered_.data(), qsizetype(gathered_.size()));
    gathered_.clear();
    return ok;
}

bool RecordOutput::writeOut(const char* data, qsizetype size)
{
    if (size == 0)
        return true;
    qsizetype done = 0;
    while (done < size) {
        const qint64 taken = out_.write(data + done, size - done);
        if (taken <= 0)
            break;
        done += qsizetype(taken);
        if (done < size && !startsPart(written_ + done))
            break;
    }
    if (done == size) {
        written_ += size;
        // The bytes still to come begin in the last part begun.
        if (parts_.size() > 1)
            parts_.erase(parts_.begin(), parts_.end() - 1);
        return true;
    }
    // The part of the first byte not taken: the last one begun at or before it.
    const qint64 stop = written_ + done;
    const auto it =
        std::upper_bound(parts_.begin(), parts_.end(), stop,
                         [](qint64 at, const std::pair<qint64, Part>& mark) { return at < mark.first; });
    failedPart_ = it == parts_.begin() ? Part::Record : std::prev(it)->second;
    failed_ = true;
    return false;
}

} // namespace brenmoor
