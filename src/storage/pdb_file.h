#pragma once

// The Palm database container: header, record list, application and sort
// information, record data. Opening reads the whole file once; records are copied
// out of that image. Writing writes the header part only; the caller appends the
// records in entry order (the save computes their sizes first).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class QIODevice;

namespace brenmoor {

// Seconds between 1 January 1904 and 1 January 1970.
constexpr quint32 kPalmEpochOffset = 2082844800u;
// Stored dates above this are 1904-based; at or below it they are taken as 1970-based.
constexpr quint32 kPalmDateThreshold = 0x40000000u;

quint32 PalmDateToUnix(quint32 stored);
quint32 UnixDateToPalm(quint32 unixSeconds);

struct PdbInfo {
    qint32 attributes = 0;
    quint32 type = 0;
    quint32 creator = 0;
    qint32 version = 0;
    quint32 modificationNumber = 0;
    quint32 creationDate = 0;     // seconds since 1970
    quint32 modificationDate = 0; // seconds since 1970
    quint32 backupDate = 0;       // seconds since 1970
    char name[34] = {};           // 32 bytes of the file, then two zero bytes

    QByteArray nameText() const { return QByteArray(name); }
};

struct PdbEntry {
    qint32 offset = 0;
    qint32 size = 0;
    quint32 resourceType = 0;
    qint32 resourceId = 0;
    quint32 attributes = 0; // flags (high nibble) and category (low nibble)
    quint32 uniqueId = 0;
};

// What a record read hands out. data points into the PdbFile's read buffer and stays
// valid until the next read. All zero when the read failed.
struct RecordView {
    int index = 0;
    int size = 0;
    quint32 uniqueId = 0;
    int flags = 0;    // attribute byte & 0xF0
    int category = 0; // attribute byte & 0x0F
    const char* data = nullptr;
};

struct PdbFile {
    bool errorFlag = false;
    bool writing = false;
    QByteArray image; // the whole file as read
    QString path;
    PdbInfo info;
    QByteArray appInfo; // edited in place by the category code
    QByteArray sortInfo;
    quint32 nextRecordListId = 0;
    bool resource = false;
    int entrySize = 8;
    quint32 uniqueIdSeed = 0;
    int entryCount = 0;
    std::vector<PdbEntry> entries;
    QByteArray readBuffer;

    qint32 appInfoSize() const { return qint32(appInfo.size()); }
    qint32 sortInfoSize() const { return qint32(sortInfo.size()); }
};

// Opens a database file. On failure writes "<path>: <reason>" to standard error and
// returns null. Never writes the file.
std::unique_ptr<PdbFile> OpenPdb(const QString& path);
// The same over bytes already in memory; the diagnostic line (without the newline)
// goes to *diagnostic instead of standard error when that is given. The PdbFile
// shares bytes (implicitly), so a QByteArray::fromRawData buffer must outlive it.
std::unique_ptr<PdbFile> OpenPdbFromBytes(const QByteArray& bytes, const QString& path,
                                          QString* diagnostic = nullptr);

// Copies record index into the read buffer. Returns 0, or -1 (view all zero) when the
// file is marked for writing, is a resource database or the index is out of range.
int ReadPdbRecord(PdbFile& pdb, int index, RecordView& view);
// As ReadPdbRecord without the copy: data points into the file image (valid while the
// PdbFile lives and is not reopened), for a pass that copies every record out anyway.
int PeekPdbRecord(const PdbFile& pdb, int index, RecordView& view);

// Writes header, record list (offsets computed from the entries' sizes), gap,
// application and sort information to out, when the writing flag is set. Sets the
// error flag on failure. Returns 0 when the error flag is clear, -1 when set.
int WritePdbHeader(PdbFile& pdb, QIODevice& out);
// The size of what WritePdbHeader writes for pdb's entry count.
qint64 PdbHeaderPartSize(const PdbFile& pdb);

// Four code bytes, most significant first, as text (a zero byte ends it).
QByteArray CodeToText(quint32 code);

// The open database of the program and a copy of its information.
class CurrentDatabase {
public:
    // 0 for an empty path or a failed open (the previous database stays), 1 on success.
    int OpenCurrentDatabase(const QString& path);
    PdbFile* get() const { return file_.get(); }
    PdbFile* operator->() const { return file_.get(); }
    explicit operator bool() const { return bool(file_); }
    const PdbInfo& currentInfo() const { return info_; }
    void reset(std::unique_ptr<PdbFile> file);

private:
    std::unique_ptr<PdbFile> file_;
    PdbInfo info_;
};

} // namespace brenmoor
