/*
 * Works out where a manuscript's copy belongs and deletes it only when the path in the row comes
 * to the same place. remove_stored_copy rebuilds that place through stored_copy_path, compares the
 * normalised forms and then deletes the rebuilt path, not the text from the row.
 */
#include "commands/stored_copy.hpp"

#include <system_error>

namespace quorvel::commands {
namespace {

namespace fs = std::filesystem;

// Lexical form without "." and ".." steps or a trailing separator.
fs::path normal(const fs::path& path) {
    fs::path result = path.lexically_normal();
    // "/data/" normalises to itself with an empty file name, so its parent "/data" is taken; "/"
    // has no relative part and stays whole.
    if (result.has_relative_path() && result.filename().empty())
        result = result.parent_path();
    return result;
}

}  // namespace

fs::path stored_copy_path(const fs::path& data_dir, const std::string& manuscript_id,
                          const std::string& file_format) {
    fs::path name(manuscript_id + "." + file_format);
    // One plain file name: no separator, and not a step up or in place.
    if (name.has_parent_path() || name == "." || name == "..")
        return {};
    return normal(data_dir) / "manuscripts" / name;
}

void remove_stored_copy(const fs::path& data_dir, const std::string& manuscript_id,
                        const db::StoredCopy& copy) {
    if (!copy.file_path || !copy.file_format)
        return;
    fs::path expected = stored_copy_path(data_dir, manuscript_id, *copy.file_format);
    if (expected.empty() || normal(fs::path(*copy.file_path)) != expected)
        return;
    std::error_code ignored;
    fs::file_status status = fs::symlink_status(expected, ignored);
    if (fs::is_directory(status))
        fs::remove_all(expected, ignored);
    else if (fs::exists(status))
        fs::remove(expected, ignored);
}

}  // namespace quorvel::commands
