/*
 * Brings the folder of copies in step with the database, judging entries by name and existence
 * without reading their contents. take_copies_lease opens the lock file, runs
 * reconcile_stored_copies only if it gets the exclusive lock at once, and then holds a shared lock
 * through the descriptor in the returned lease. The lease must therefore outlive all work on the
 * copies.
 */
#include "commands/stored_copy_recovery.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "commands/source_copy.hpp"
#include "db/manuscript_queries.hpp"
#include "util/os_error.hpp"

namespace quorvel::commands {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view STAGING_SUFFIX = ".importing";
constexpr const char* LOCK_FILE = "manuscripts.lock";
constexpr std::string_view FORMATS[] = {"docx", "scriv"};

// Takes lower-case hex digits only; an entry with upper-case ones does not count as a copy and is
// left alone.
bool is_uuid(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// "<uuid>.<format>", the final name of a copy.
bool is_copy_name(std::string_view name) {
    // 36 characters of id, the dot and at least one of format make 38; the length is tested first
    // so that name[36] exists.
    if (name.size() < 38 || name[36] != '.' || !is_uuid(name.substr(0, 36)))
        return false;
    return std::find(std::begin(FORMATS), std::end(FORMATS), name.substr(37)) != std::end(FORMATS);
}

}  // namespace

fs::path staging_path(const fs::path& copy_path) {
    fs::path staged = copy_path;
    staged += STAGING_SUFFIX;
    return staged;
}

Result<void> reconcile_stored_copies(db::Database& database, const fs::path& data_dir) {
    auto names = TRY(db::stored_copy_names(database));
    std::unordered_set<std::string> with_rows(names.begin(), names.end());

    fs::path folder = data_dir / "manuscripts";
    std::error_code error;
    // The names are gathered before anything is changed, because removing or renaming entries
    // during the iteration could make it skip or repeat some.
    std::vector<std::string> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path().filename().string());
    // A folder that does not exist yet counts as empty, and the rows are still checked below.
    if (error && error != std::errc::no_such_file_or_directory)
        return Error(error.message());

    for (const auto& name : entries) {
        bool staged = name.ends_with(STAGING_SUFFIX);
        std::string final_name =
            staged ? name.substr(0, name.size() - STAGING_SUFFIX.size()) : name;
        if (!is_copy_name(final_name))
            continue;
        fs::path path = folder / name;
        // Rows are looked up by final name, so "<uuid>.docx.importing" is kept when a row expects
        // "<uuid>.docx".
        if (!with_rows.contains(final_name)) {
            remove_copy(path);
        } else if (staged) {
            // An existing final copy wins, since a rename would replace it with the staged one. If
            // the rename fails, the final name is still absent and the loop below reports it.
            fs::path final_path = folder / final_name;
            if (fs::exists(fs::symlink_status(final_path, error)))
                remove_copy(path);
            else
                fs::rename(path, final_path, error);
        }
    }
    // A row whose copy is gone stays for the writer: its scenes and results are all still there.
    for (const auto& name : names) {
        fs::path path = folder / name;
        if (!fs::exists(fs::symlink_status(path, error)))
            std::fprintf(stderr, "Stored copy missing for manuscript %s: %s\n",
                         name.substr(0, name.find('.')).c_str(), path.c_str());
    }
    return {};
}

CopiesLease take_copies_lease(db::DbState& db, const fs::path& data_dir) {
    fs::path lock_path = data_dir / LOCK_FILE;
    FileDescriptor lock_file(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock_file.is_open()) {
        std::fprintf(stderr, "Stored copies not checked: %s: %s\n", lock_path.c_str(),
                     os_error_text(errno).c_str());
        return {};
    }
    // Read before the move below, which hands the descriptor over to the lease.
    int fd = lock_file.get();
    CopiesLease lease{std::move(lock_file)};
    // LOCK_NB makes this fail at once when another instance holds the lock; without it the start
    // would wait until that instance ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        auto reconciled = [&]() -> Result<void> {
            auto database = TRY(db.lock());
            return reconcile_stored_copies(*database, data_dir);
        }();
        if (reconciled.is_error())
            std::fprintf(stderr, "Stored copies not checked: %s\n", reconciled.error().c_str());
    }
    // Shared from here on: other instances now leave this one's copies alone.
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    return lease;
}

}  // namespace quorvel::commands
