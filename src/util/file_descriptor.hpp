// The one owner of a POSIX file descriptor: whoever holds the object holds the descriptor, and it
// is closed exactly once, when the object goes or when close() is called.
#pragma once

#include <string_view>
#include <utility>

namespace quorvel {

class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes `fd` as it comes from open(), socket() or accept(): a negative value owns nothing.
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            close();
            m_fd = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool is_open() const { return m_fd >= 0; }
    // Hands the descriptor over; this object owns nothing afterwards.
    int release() { return std::exchange(m_fd, -1); }
    // Closes now, for a caller that must know whether the last write reached the file: 0, or the
    // errno value close() failed with. The descriptor is gone either way.
    int close();

private:
    int m_fd = -1;
};

// Writes all of `bytes` to `fd`, however many calls it takes: 0, or the errno value of the call
// that failed (a full disk ends it with its own reason).
int write_all(int fd, std::string_view bytes);

}  // namespace quorvel
