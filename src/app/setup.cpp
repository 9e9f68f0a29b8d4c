/*
 * Finds the per-user data folder and opens the library database inside it. resolve_data_dir() only
 * computes a path and creates nothing; open_library() takes a folder path, makes sure the folder
 * exists and is writable, and prepares the schema before handing the database over.
 */
#include "app/setup.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "db/schema.hpp"

namespace quorvel::app {

Result<std::filesystem::path> resolve_data_dir() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME: "data" is ignored, while "/data"
    // becomes the base.
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return Error("unknown path");
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / APP_IDENTIFIER;
}

Result<std::unique_ptr<db::DbState>> open_library(const std::filesystem::path& data_dir) {
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(data_dir, error);
    if (error)
        return Error(error.message());
    // A folder that exists but cannot be written fails here, not at the first import.
    if (::access(data_dir.c_str(), W_OK | X_OK) != 0)
        return Error("cannot write to the data folder " + data_dir.string() + ": " +
                     std::error_code(errno, std::generic_category()).message());
    db::Database database = TRY(db::Database::open(data_dir / DATABASE_FILE));
    TRY(db::prepare_schema(database));
    return std::make_unique<db::DbState>(std::move(database));
}

}  // namespace quorvel::app
