/*
 * Opens source files, reads them whole under a size cap, and takes titles and extensions from
 * paths. Opening and reading are separate steps, so a descriptor obtained in another way can be
 * read by the same capped loop. System failures are turned into messages that start with the path.
 * The path helpers work on text alone and do not touch the disk.
 */
#include "parser/source_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "text/utf8.hpp"
#include "util/os_error.hpp"

namespace quorvel::parser {

std::string path_error_text(const std::filesystem::path& path, int error) {
    return text::to_utf8_lossy(path.native()) + ": " + os_error_text(error);
}

Result<FileDescriptor> open_regular_file(const std::filesystem::path& path) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused right after.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.is_open())
        return Error(path_error_text(path, errno));
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return Error(path_error_text(path, errno));
    // Opening a folder read-only succeeds, so the error that reading it would give is produced
    // here.
    if (S_ISDIR(info.st_mode))
        return Error(path_error_text(path, EISDIR));
    if (!S_ISREG(info.st_mode))
        return Error(text::to_utf8_lossy(path.native()) + ": not a regular file");
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    return file;
}

std::string too_large_text(std::string_view what) {
    return std::string(what) + " is larger than 256 MiB";
}

Result<std::string> read_whole(const FileDescriptor& file, const std::filesystem::path& path) {
    std::string data;
    struct stat info;
    // The reported size serves for an early refusal and for reserving memory. If it is unavailable
    // or 0, the loop below still reads whatever is there and applies the cap.
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) {
        if (static_cast<uint64_t>(info.st_size) > MAX_SOURCE_BYTES)
            return Error(too_large_text(text::to_utf8_lossy(path.native())));
        data.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        // A read interrupted by a signal has delivered nothing, so it is simply repeated.
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Error(path_error_text(path, errno));
        }
        if (got == 0)
            break;
        // Count what arrives: the size in the inode may change while we read.
        if (data.size() + static_cast<std::size_t>(got) > MAX_SOURCE_BYTES)
            return Error(too_large_text(text::to_utf8_lossy(path.native())));
        // Appended only after the check, so the data never exceeds the cap; exactly 256 MiB is
        // still accepted.
        data.append(buffer, static_cast<std::size_t>(got));
    }
    return data;
}

namespace {

// `path` with any trailing separators removed (but "/" stays "/").
std::string_view without_trailing_separators(std::string_view path) {
    // "Novel.scriv//" becomes "Novel.scriv", and "///" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

}  // namespace

std::string title_from_path(std::string_view path) {
    // Without this, "/books/Novel.scriv/" would have an empty last component; with it the title is
    // "Novel".
    path = without_trailing_separators(path);
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: "My.Book.scriv" gives "My.Book", while ".notes" is kept whole.
    std::size_t dot = name.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot != std::string_view::npos && dot > 0 && name != "..")
        name = name.substr(0, dot);
    // The path "/" leaves an empty name here, so it also becomes "Untitled".
    if (name.empty() || name == "." || name == ".." || !text::is_valid_utf8(name))
        return "Untitled";
    return std::string(name);
}

// The result is a view into `path`, so the caller's text must outlive it.
std::optional<std::string_view> path_extension(std::string_view path) {
    path = without_trailing_separators(path);
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The last dot of ".." is not at position 0, so without this test it would count as a name
    // with an empty extension.
    if (name == "..")
        return std::nullopt;
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    // "notes." gives an empty extension that is present, unlike "notes", which gives none;
    // "a.tar.gz" gives "gz".
    std::string_view extension = name.substr(dot + 1);
    if (!text::is_valid_utf8(extension))
        return std::nullopt;
    return extension;
}

}  // namespace quorvel::parser
