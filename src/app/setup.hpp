// What the setup hook prepares before the first command: the data folder and the database.
#pragma once

#include <filesystem>
#include <memory>

#include "db/database.hpp"
#include "util/result.hpp"

namespace quorvel::app {

inline constexpr const char* APP_IDENTIFIER = "com.quorvel.desktop";
inline constexpr const char* DATABASE_FILE = "quorvel.db";

// $XDG_DATA_HOME when absolute, else $HOME/.local/share, joined with the application identifier.
Result<std::filesystem::path> resolve_data_dir();

// Creates the data folder when missing and opens, configures and migrates the database in it.
Result<std::unique_ptr<db::DbState>> open_library(const std::filesystem::path& data_dir);

}  // namespace quorvel::app
