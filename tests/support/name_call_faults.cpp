/*
 * Defines the C library's naming calls in the test program itself, so that a test's filter is
 * asked before each of them. A wrapper passes its paths to Verdict(), which runs the one filter of
 * the process; a non-zero answer becomes errno and a return of -1, zero forwards the call to the
 * next definition of the same name. With no filter set, calls go straight through.
 */
#include "support/name_call_faults.h"

#include <cerrno>
#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace brenmoor::test {
namespace {

// A local static is built on first use, so a call made while other static objects are still being
// set up finds an empty filter.
NameCallFaults::Filter& CurrentFilter()
{
    static NameCallFaults::Filter filter;
    return filter;
}

// The filter's verdict; a call the filter itself makes runs unseen.
int Verdict(NameCall call, const char* from, const char* to)
{
    // Kept per thread: a filter that renames or removes files itself does not recurse, while calls
    // from other threads are still shown to it.
    static thread_local bool inside = false;
    NameCallFaults::Filter& filter = CurrentFilter();
    if (!filter || inside)
        return 0;
    inside = true;
    const int error = filter(call, QByteArray(from), QByteArray(to ? to : ""));
    inside = false;
    return error;
}

#ifndef _WIN32
template <typename Function> Function Real(const char* name)
{
    // RTLD_NEXT searches after the object this code is in. A plain lookup could find the wrapper
    // itself, which would then call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
#endif

} // namespace

bool NameCallFaults::available()
{
#ifdef _WIN32
    // The wrappers are not compiled here, so a filter could be set but would never be asked.
    return false;
#else
    return true;
#endif
}

NameCallFaults::NameCallFaults(Filter filter)
{
    CurrentFilter() = std::move(filter);
}

NameCallFaults::~NameCallFaults()
{
    // Clears the filter and does not bring back an earlier one, so keep only one object alive at a
    // time.
    CurrentFilter() = nullptr;
}

} // namespace brenmoor::test

#ifndef _WIN32
using brenmoor::test::NameCall;
using brenmoor::test::Real;
using brenmoor::test::Verdict;

// A macro because its return must leave the wrapper. A filter answering EACCES makes the caller
// see -1 with errno EACCES, and the file system stays untouched.
#define BRENMOOR_SEEN(call, from, to)                                                                        \
    if (const int error = Verdict(call, from, to)) {                                                         \
        errno = error;                                                                                       \
        return -1;                                                                                           \
    }

extern "C" {

int link(const char* from, const char* to) noexcept
{
    BRENMOOR_SEEN(NameCall::Link, from, to)
    static const auto real = Real<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

// The filter gets the paths as passed, without the folder descriptors, so a relative path here
// need not be relative to the current folder.
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    BRENMOOR_SEEN(NameCall::Link, from, to)
    static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) noexcept
{
    BRENMOOR_SEEN(NameCall::Unlink, path, nullptr)
    static const auto real = Real<int (*)(const char*)>("unlink");
    return real(path);
}

// With AT_REMOVEDIR this removes a folder, which the filter also sees as an Unlink.
int unlinkat(int folder, const char* path, int flags) noexcept
{
    BRENMOOR_SEEN(NameCall::Unlink, path, nullptr)
    static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    return real(folder, path, flags);
}

int rename(const char* from, const char* to) noexcept
{
    BRENMOOR_SEEN(NameCall::Rename, from, to)
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    BRENMOOR_SEEN(NameCall::Rename, from, to)
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

// The flags reach the system but not the filter, so an exchange of two names looks like a plain
// Rename to it.
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept
{
    BRENMOOR_SEEN(NameCall::Rename, from, to)
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
#endif
