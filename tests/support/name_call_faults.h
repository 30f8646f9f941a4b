#pragma once

// The system calls that give a file a name or take one away (link, unlink, rename and
// their *at forms), seen by the test before the system runs them: a test can look at
// the folder at each of them (what a crash right then would leave) or make one fail
// as the system would. Works for the program's own calls and for Qt's alike, since the
// test program's definitions stand in front of the C library's. For the storage tests.

#include <QByteArray>

#include <functional>

namespace brenmoor::test {

enum class NameCall { Link, Unlink, Rename };

class NameCallFaults {
public:
    // Sees each call with its paths (to is empty for an unlink); a non-zero errno it
    // returns makes the call fail with it, zero lets it run.
    using Filter = std::function<int(NameCall call, const QByteArray& from, const QByteArray& to)>;

    // Whether the calls can be seen here: not on Windows, whose C library names files
    // otherwise.
    static bool available();

    explicit NameCallFaults(Filter filter);
    ~NameCallFaults();
    NameCallFaults(const NameCallFaults&) = delete;
    NameCallFaults& operator=(const NameCallFaults&) = delete;
};

} // namespace brenmoor::test
