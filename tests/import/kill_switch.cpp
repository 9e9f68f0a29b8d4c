// Only headers that declare none of the wrapped functions with another exception specification
// are included (the wrappers of <sys/stat.h>'s functions are noexcept as it declares them), and
// the fortified inline versions are kept out.
#undef _FORTIFY_SOURCE
#include "import/kill_switch.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <atomic>
#include <cerrno>

namespace quorvel::testing {
namespace {

// The wrappers below may run on several threads at once, so the switch and the refusals are
// atomics, read without a lock.
std::atomic<bool> g_armed{false};
// Raised before a counted call goes ahead, so the first call gets number 1 and a call that later
// fails has been counted as well.
std::atomic<long> g_count{0};
// Compared for equality with a count that starts at 1, so 0 matches no call and the switch merely
// counts.
std::atomic<long> g_kill_at{0};
std::atomic<bool> g_refuse_unnamed{false};
std::atomic<bool> g_refuse_links_by_descriptor{false};
std::atomic<int> g_chmod_error{0};
// An errno value; 0 lets fsync through to the C library.
std::atomic<int> g_folder_flush_error{0};

}  // namespace

// The count and the target are stored before the switch goes on. In the other order, a call on
// another thread could find the switch armed and be compared with the target of the previous run.
void arm_kill_switch(long kill_at) {
    g_count = 0;
    g_kill_at = kill_at;
    g_armed = true;
}

// The count stays readable until the next arming sets it to 0. A call on another thread that has
// already passed the armed check can still add to it.
long disarm_kill_switch() {
    g_armed = false;
    return g_count;
}

// Works apart from the kill switch: refusals hold whether or not it is armed, and stay until the
// next call replaces all four. Passing a default Refusals turns them off.
void refuse(const Refusals& refusals) {
    g_refuse_unnamed = refusals.unnamed_files;
    g_refuse_links_by_descriptor = refusals.links_by_descriptor;
    g_chmod_error = refusals.chmod;
    g_folder_flush_error = refusals.folder_flush;
}

}  // namespace quorvel::testing

namespace {

using namespace quorvel::testing;

void step() {
    if (!g_armed)
        return;
    // The value of the increment is kept, not read again from g_count, so two threads get
    // different numbers and exactly one of them can match. With kill_at 3, calls 1 and 2 go
    // through and the third dies before reaching the C library.
    long count = ++g_count;
    if (count == g_kill_at)
        raise(SIGKILL);
}

// RTLD_NEXT searches the libraries after the object holding this code. A default lookup of the
// same name could find the wrapper itself and recurse without end. F must match the C signature,
// as the cast checks nothing.
template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// O_RDONLY is 0 and has no bit to test, so a plain read is recognised by the absence of the
// others. O_TMPFILE includes the bit of O_DIRECTORY, so its whole pattern is compared; otherwise
// opening a folder to read or sync it would count as a change.
bool changes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 ||
           (flags & O_TMPFILE) == O_TMPFILE;
}

bool refused(int flags) {
    return g_refuse_unnamed && (flags & O_TMPFILE) == O_TMPFILE;
}

// A descriptor that fstat rejects counts as no folder, which leaves it to the real fsync to report
// the error.
bool is_folder(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

// Reading a variadic argument that the caller did not pass is undefined, so the mode is fetched
// only for flags that require one.
bool takes_mode(int flags) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

}  // namespace

// The real function is looked up on the first call and kept in a static local, whose
// initialisation is thread-safe. The step comes before the forwarded call, so a kill leaves no
// trace of that call on disk.
#define FORWARD(name, type, ...)                       \
    static const auto real_##name = real<type>(#name); \
    step();                                            \
    return real_##name(__VA_ARGS__)

// The open family takes a mode only when it creates; only an open that may change a file counts.
#define FORWARD_OPEN(name, type, flags, ...)                \
    mode_t mode = 0;                                        \
    if (takes_mode(flags)) {                                \
        va_list arguments;                                  \
        va_start(arguments, flags);                         \
        mode = static_cast<mode_t>(va_arg(arguments, int)); \
        va_end(arguments);                                  \
    }                                                       \
    static const auto real_##name = real<type>(#name);      \
    if (changes(flags))                                     \
        step();                                             \
    if (refused(flags)) {                                   \
        errno = EOPNOTSUPP;                                 \
        return -1;                                          \
    }                                                       \
    return real_##name(__VA_ARGS__, mode)

extern "C" {

// A refused O_TMPFILE open is counted before it fails, so the step numbers include the attempt and
// whatever the caller does instead.
int open(const char* path, int flags, ...) {
    FORWARD_OPEN(open, int (*)(const char*, int, ...), flags, path, flags);
}

// The 64-bit names are symbols of their own. A library built for large files calls these, and its
// changes would escape the count if only the plain names were wrapped.
int open64(const char* path, int flags, ...) {
    FORWARD_OPEN(open64, int (*)(const char*, int, ...), flags, path, flags);
}

int openat(int dir, const char* path, int flags, ...) {
    FORWARD_OPEN(openat, int (*)(int, const char*, int, ...), flags, dir, path, flags);
}

int openat64(int dir, const char* path, int flags, ...) {
    FORWARD_OPEN(openat64, int (*)(int, const char*, int, ...), flags, dir, path, flags);
}

// Counts calls, not bytes: a caller that loops after a short write takes one step for each
// attempt.
ssize_t write(int fd, const void* data, size_t size) {
    FORWARD(write, ssize_t(*)(int, const void*, size_t), fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    FORWARD(pwrite, ssize_t(*)(int, const void*, size_t, off_t), fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    FORWARD(pwrite64, ssize_t(*)(int, const void*, size_t, off64_t), fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* pieces, int count) {
    FORWARD(writev, ssize_t(*)(int, const struct iovec*, int), fd, pieces, count);
}

int fsync(int fd) {
    static const auto real_fsync = real<int (*)(int)>("fsync");
    step();
    // The refusal sits between the step and the real call, so a refused folder flush is counted
    // too. With folder_flush set to EIO, a folder gives -1 and EIO while a regular file is still
    // synced. The folder check runs only when a refusal is set.
    if (int code = g_folder_flush_error; code != 0 && is_folder(fd)) {
        errno = code;
        return -1;
    }
    return real_fsync(fd);
}

int fdatasync(int fd) {
    FORWARD(fdatasync, int (*)(int), fd);
}

int ftruncate(int fd, off_t length) {
    FORWARD(ftruncate, int (*)(int, off_t), fd, length);
}

int ftruncate64(int fd, off64_t length) {
    FORWARD(ftruncate64, int (*)(int, off64_t), fd, length);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
    FORWARD(sendfile, ssize_t(*)(int, int, off_t*, size_t), out, in, offset, count);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count) {
    FORWARD(sendfile64, ssize_t(*)(int, int, off64_t*, size_t), out, in, offset, count);
}

ssize_t copy_file_range(int in, loff_t* in_offset, int out, loff_t* out_offset, size_t length,
                        unsigned int flags) {
    FORWARD(copy_file_range, ssize_t(*)(int, loff_t*, int, loff_t*, size_t, unsigned int), in,
            in_offset, out, out_offset, length, flags);
}

int rename(const char* from, const char* to) {
    FORWARD(rename, int (*)(const char*, const char*), from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    FORWARD(renameat, int (*)(int, const char*, int, const char*), from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
    FORWARD(renameat2, int (*)(int, const char*, int, const char*, unsigned int), from_dir, from,
            to_dir, to, flags);
}

int link(const char* from, const char* to) {
    FORWARD(link, int (*)(const char*, const char*), from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    // This branch takes its own step because it returns before FORWARD, so either way the call is
    // counted once. Links made by name pass even while the refusal is on.
    if (g_refuse_links_by_descriptor && (flags & AT_EMPTY_PATH) != 0) {
        step();
        errno = ENOENT;
        return -1;
    }
    FORWARD(linkat, int (*)(int, const char*, int, const char*, int), from_dir, from, to_dir, to,
            flags);
}

// Not counted: it changes no file's bytes or names.
int fchmod(int fd, mode_t mode) noexcept {
    static const auto real_fchmod = real<int (*)(int, mode_t)>("fchmod");
    // The value is read once, so the errno reported is the one that was tested even if refuse()
    // runs at the same time.
    if (int code = g_chmod_error) {
        errno = code;
        return -1;
    }
    return real_fchmod(fd, mode);
}

int unlink(const char* path) {
    FORWARD(unlink, int (*)(const char*), path);
}

int unlinkat(int dir, const char* path, int flags) {
    FORWARD(unlinkat, int (*)(int, const char*, int), dir, path, flags);
}

int rmdir(const char* path) {
    FORWARD(rmdir, int (*)(const char*), path);
}

int remove(const char* path) {
    FORWARD(remove, int (*)(const char*), path);
}

// Making a folder that already exists counts as well, since the step comes before the outcome is
// known.
int mkdir(const char* path, mode_t mode) noexcept {
    FORWARD(mkdir, int (*)(const char*, mode_t), path, mode);
}

int mkdirat(int dir, const char* path, mode_t mode) noexcept {
    FORWARD(mkdirat, int (*)(int, const char*, mode_t), dir, path, mode);
}

}  // extern "C"
