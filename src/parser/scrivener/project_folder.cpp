/*
 * Gives access to files below one project folder through a descriptor opened once and kept. Later
 * lookups start from that descriptor rather than from the path, so they stay in the same folder
 * even if it is renamed meanwhile; the stored path serves error texts. Nested paths are walked one
 * component at a time, each opened relative to the one before and without following links. Things
 * that are absent or of the wrong kind come back as an empty optional, other failures as errors.
 */
#include "parser/scrivener/project_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "text/utf8.hpp"

namespace quorvel::parser {

namespace {

struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

// ENOTDIR covers a path component that exists but is not a folder. Errors outside this list, such
// as a denied permission, are reported to the caller.
bool is_missing(int error) {
    // ELOOP: a link where O_NOFOLLOW refuses to go.
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

}  // namespace

bool is_plain_identifier(std::string_view id) {
    // Without separators and dot names, the id stays a single component and cannot lead out of its
    // folder.
    return !id.empty() && id != "." && id != ".." && id.find_first_of("/\\:") == id.npos;
}

std::optional<std::filesystem::path> scrivener_document_path(std::string_view id,
                                                             ScrivenerLayout layout) {
    if (!is_plain_identifier(id))
        return std::nullopt;
    std::filesystem::path files("Files");
    // With id "12" this gives Files/Data/12/content.rtf, and the other layout gives
    // Files/Docs/12.rtf.
    if (layout == ScrivenerLayout::Data)
        return files / "Data" / std::string(id) / "content.rtf";
    return files / "Docs" / (std::string(id) + ".rtf");
}

Result<ProjectFolder> ProjectFolder::open(const std::string& path) {
    struct stat info;
    // stat follows a link, so a link to a folder is accepted. A path that does not exist gets this
    // message too.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return Error(text::to_utf8_lossy(path) +
                     " is not a directory \u2014 only .scriv packages (macOS) are supported");
    // O_DIRECTORY makes the system check the type again, in case the path changed after the stat.
    FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.is_open())
        return Error(path_error_text(path, errno));
    return ProjectFolder(path, std::move(folder));
}

Result<std::optional<std::string>> ProjectFolder::find_project_file() const {
    // The directory stream closes its descriptor when it ends, so it gets a duplicate and m_folder
    // stays open for later reads.
    FileDescriptor listing(::dup(m_folder.get()));
    if (!listing.is_open())
        return Error(path_error_text(m_path, errno));
    // Rewind: a duplicate shares the offset of the descriptor it copies.
    ::lseek(listing.get(), 0, SEEK_SET);
    std::unique_ptr<DIR, CloseDir> dir(::fdopendir(listing.get()));
    if (!dir)
        return Error(path_error_text(m_path, errno));
    // Released only once fdopendir has succeeded: earlier, a failure would leak the descriptor;
    // without it, both owners would close it.
    listing.release();  // the directory stream owns it now
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is cleared before each call.
        errno = 0;
        dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                return Error(path_error_text(m_path, errno));
            return std::optional<std::string>();
        }
        std::string_view name = entry->d_name;
        if (path_extension(name) != "scrivx")
            continue;
        struct stat info;
        // Checks the entry itself, so a link or folder with the right extension is passed over and
        // the search goes on.
        if (::fstatat(m_folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        // The name is copied because the entry's memory belongs to the stream, which closes on
        // return.
        return std::optional<std::string>(std::string(name));
    }
}

bool ProjectFolder::has_folder(const std::filesystem::path& relative) const {
    FileDescriptor current;
    int at = m_folder.get();
    // O_NOFOLLOW guards only the last component of a path, so each part is opened on its own;
    // opening the joined path would follow links in the middle.
    for (const auto& part : relative) {
        FileDescriptor next(
            ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.is_open())
            return false;
        // The parent's descriptor is replaced only after the child has been opened from it.
        current = std::move(next);
        at = current.get();
    }
    return true;
}

Result<std::optional<std::string>> ProjectFolder::read_file(
    const std::filesystem::path& relative) const {
    std::filesystem::path full = std::filesystem::path(m_path) / relative;
    FileDescriptor current;
    int at = m_folder.get();
    std::filesystem::path folder = relative.parent_path();
    // For a bare file name the parent path is empty, so the loop does not run and the file is
    // opened directly in the project folder.
    for (const auto& part : folder) {
        FileDescriptor next(
            ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.is_open()) {
            if (is_missing(errno))
                return std::optional<std::string>();
            return Error(path_error_text(full, errno));
        }
        current = std::move(next);
        at = current.get();
    }
    // O_NONBLOCK keeps a FIFO from blocking the open; special files are skipped below.
    FileDescriptor file(
        ::openat(at, relative.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.is_open()) {
        if (is_missing(errno))
            return std::optional<std::string>();
        return Error(path_error_text(full, errno));
    }
    // The open descriptor is examined, not the path, so the file checked is the one that is read.
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return Error(path_error_text(full, errno));
    if (!S_ISREG(info.st_mode))
        return std::optional<std::string>();
    // Non-blocking mode was needed only for the open and is cleared before reading.
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    return std::optional<std::string>(TRY(read_whole(file, full)));
}

}  // namespace quorvel::parser
