#include "commands/source_copy.hpp"

#include <system_error>

namespace quorvel::commands {
namespace {

namespace fs = std::filesystem;

Result<void> copy_bytes(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
    if (error)
        return Error(error.message());
    return {};
}

Result<void> copy_folder(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::create_directories(destination, error);
    if (error)
        return Error(error.message());
    fs::directory_iterator entries(source, error);
    if (error)
        return Error(error.message());
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error)
            return Error(error.message());
        const fs::directory_entry& entry = *entries;
        fs::file_status status = entry.symlink_status(error);
        if (error)
            return Error(error.message());
        fs::path target = destination / entry.path().filename();
        if (fs::is_directory(status))
            TRY(copy_folder(entry.path(), target));
        else if (fs::is_regular_file(status))
            TRY(copy_bytes(entry.path(), target));
        // Links and special files stay behind.
    }
    if (error)
        return Error(error.message());
    return {};
}

}  // namespace

Result<void> copy_dir_recursive(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::file_status status = fs::status(source, error);
    if (error)
        return Error(error.message());
    if (fs::is_directory(status))
        return copy_folder(source, destination);
    if (!fs::is_regular_file(status))
        return Error(std::make_error_code(std::errc::invalid_argument).message());
    fs::create_directories(destination.parent_path(), error);
    if (error)
        return Error(error.message());
    return copy_bytes(source, destination);
}

void remove_copy(const fs::path& destination) {
    std::error_code ignored;
    fs::remove_all(destination, ignored);
}

}  // namespace quorvel::commands
