#include "util/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "util/file_descriptor.hpp"
#include "util/random.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr int MAX_LINKS = 40;  // as many as the kernel follows in one path
constexpr int NAME_ATTEMPTS = 3;

int sync_descriptor(const FileDescriptor& file) {
    if (!file.is_open())
        return errno;
    return ::fsync(file.get()) == 0 ? 0 : errno;
}

// An entry met inside a tree: a link there is not followed.
int sync_entry(const fs::path& path) {
    return sync_descriptor(FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)));
}

// The file `path` names once the links at its end are followed, each relative link from its own
// folder; `path` itself when it is no link. A loop is left for the open to report.
fs::path followed(fs::path path) {
    for (int hop = 0; hop < MAX_LINKS; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        fs::path link = fs::read_symlink(path, error);
        if (error)
            return path;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

// The permission bits of the file being replaced, none when there is no file yet. The target is
// opened for writing, so that one the caller may not write to is refused with the system's reason.
int old_mode(const fs::path& target, std::optional<mode_t>& mode) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.is_open())
        return errno == ENOENT ? 0 : errno;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return errno;
    mode = status.st_mode & 07777;
    return 0;
}

// Never made from the target's name, so that any name the file system takes for the target works.
std::string temporary_name() {
    return "." + new_uuid_v4().substr(0, 8) + ".tmp";
}

// The permission bits a file made here gets: 0666 less the process's umask, which /proc shows
// without changing it (umask() would change it for every thread meanwhile). Private when it
// cannot be read.
mode_t new_file_mode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Umask:"))
            continue;
        mode_t mask = 0;
        std::istringstream(line.substr(6)) >> std::oct >> mask;
        return 0666 & ~mask;
    }
    return 0600;
}

// The new file in the target's folder: without a name until it is linked in place, or under a
// short temporary name, private until it takes its final mode. A name it still has when it goes
// is removed.
class NewFile {
public:
    enum class Kind { Unnamed, Named };

    explicit NewFile(int folder) : m_folder(folder) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        m_file.close();
        if (!m_name.empty())
            ::unlinkat(m_folder, m_name.c_str(), 0);
    }

    // EOPNOTSUPP for an unnamed file where the file system makes none.
    int create(Kind kind) {
        if (kind == Kind::Unnamed) {
            m_file =
                FileDescriptor(::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
            if (m_file.is_open())
                return 0;
            return errno == EISDIR ? EOPNOTSUPP : errno;
        }
        return with_temporary_name([&](const std::string& name) {
            m_file = FileDescriptor(::openat(m_folder, name.c_str(),
                                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                             0600));
            return m_file.is_open() ? 0 : errno;
        });
    }

    bool has_name() const { return !m_name.empty(); }

    // The bits the file was made with.
    mode_t mode() const {
        struct stat status {};
        return ::fstat(m_file.get(), &status) == 0 ? status.st_mode & 07777 : 0600;
    }

    // The bytes, then the mode, both flushed.
    int write(std::string_view bytes, std::optional<mode_t> mode) {
        if (int code = write_all(m_file.get(), bytes))
            return code;
        if (mode)
            if (int code = set_mode_where_kept(m_file.get(), *mode))
                return code;
        return ::fsync(m_file.get()) == 0 ? 0 : errno;
    }

    // Puts the file at `name` in the folder, over the file there when `replacing`. An unnamed
    // file that cannot be linked keeps no name (has_name() stays false).
    int put_in_place(const std::string& name, bool replacing) {
        if (m_name.empty()) {
            if (!replacing)
                if (int code = link_as(name); code != EEXIST)
                    return code;
            // A link cannot replace a file: a short name first, renamed over the target.
            if (int code = with_temporary_name(
                    [&](const std::string& temporary) { return link_as(temporary); }))
                return code;
        }
        if (::renameat(m_folder, m_name.c_str(), m_folder, name.c_str()) != 0)
            return errno;
        m_name.clear();
        return 0;
    }

private:
    template <typename Make>
    int with_temporary_name(Make make) {
        for (int attempt = 1;; ++attempt) {
            std::string name = temporary_name();
            int code = make(name);
            if (code == 0)
                m_name = std::move(name);
            if (code != EEXIST || attempt == NAME_ATTEMPTS)
                return code;
        }
    }

    int link_as(const std::string& name) {
        std::string self = "/proc/self/fd/" + std::to_string(m_file.get());
        if (::linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        // Without /proc the descriptor itself will do, where the kernel lets this process link
        // by it.
        if (errno == ENOENT &&
            ::linkat(m_file.get(), "", m_folder, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        return errno;
    }

    int m_folder;
    FileDescriptor m_file;
    std::string m_name;  // empty while the file has no name of its own
};

// Writes the new file and puts it at `name`, with the old file's bits when there is one.
std::optional<ReplaceFailure> write_in_place(int folder, const std::string& name,
                                             std::string_view bytes,
                                             std::optional<mode_t> old_bits) {
    bool replacing = old_bits.has_value();
    std::optional<mode_t> made_bits;  // what a new file is made with here, once known
    NewFile unnamed(folder);
    int code = unnamed.create(NewFile::Kind::Unnamed);
    if (code == 0) {
        if ((code = unnamed.write(bytes, old_bits)))
            return ReplaceFailure{ReplaceStage::Writing, code};
        code = unnamed.put_in_place(name, replacing);
        if (code == 0)
            return std::nullopt;
        if (unnamed.has_name())
            return ReplaceFailure{ReplaceStage::Writing, code};
        // It could not be given a name (no /proc, and no privilege to link by descriptor): the
        // bytes go to a named file instead.
        made_bits = unnamed.mode();
    } else if (code != EOPNOTSUPP) {
        return ReplaceFailure{ReplaceStage::Opening, code};
    }
    NewFile named(folder);
    if ((code = named.create(NewFile::Kind::Named)))
        return ReplaceFailure{ReplaceStage::Opening, code};
    mode_t bits = old_bits ? *old_bits : made_bits ? *made_bits : new_file_mode();
    if ((code = named.write(bytes, bits)))
        return ReplaceFailure{ReplaceStage::Writing, code};
    if ((code = named.put_in_place(name, replacing)))
        return ReplaceFailure{ReplaceStage::Writing, code};
    return std::nullopt;
}

}  // namespace

int sync_folder(const fs::path& folder) {
    return sync_descriptor(
        FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
}

int sync_tree(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(root, error)))
        return sync_entry(root);
    std::vector<fs::path> folders{root};
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        if (fs::is_directory(status))
            folders.push_back(it->path());
        else if (fs::is_regular_file(status))
            if (int code = sync_entry(it->path()))
                return code;
    }
    if (error)
        return error.value();
    // Deepest first, so a folder is flushed after the entries inside it.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        if (int code = sync_entry(*folder))
            return code;
    return 0;
}

int set_mode_where_kept(int fd, mode_t mode) {
    if (::fchmod(fd, mode) == 0)
        return 0;
    return errno == EPERM || errno == ENOTSUP ? 0 : errno;
}

std::optional<ReplaceFailure> replace_file(const fs::path& path, std::string_view bytes) {
    fs::path target = followed(path);
    std::optional<mode_t> mode;
    if (int code = old_mode(target, mode))
        return ReplaceFailure{ReplaceStage::Opening, code};
    fs::path folder_path = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    FileDescriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.is_open())
        return ReplaceFailure{ReplaceStage::Opening, errno};
    if (auto failed = write_in_place(folder.get(), target.filename().string(), bytes, mode))
        return failed;
    // The new entry is only durable once the folder is.
    if (int code = sync_descriptor(folder))
        return ReplaceFailure{ReplaceStage::Flushing, code};
    return std::nullopt;
}

}  // namespace quorvel
