// Removing the copy of a manuscript's source that the import kept in the data folder.
//
// The path comes from the database, which a user (or an older version) may have filled with
// anything, so it is trusted only when it names exactly the place where the import puts the
// copy: <data folder>/manuscripts/<id>.<format>. Nothing is followed: a link there is unlinked,
// and a folder is removed without entering the links inside it.
#pragma once

#include <filesystem>
#include <string>

#include "db/manuscript_queries.hpp"

namespace quorvel::commands {

// Where the import keeps the copy of a manuscript's source, or an empty path when the id or the
// format cannot name a single file there.
std::filesystem::path stored_copy_path(const std::filesystem::path& data_dir,
                                       const std::string& manuscript_id,
                                       const std::string& file_format);

// Removes the copy when the row's path names its expected place; the outcome is not reported.
void remove_stored_copy(const std::filesystem::path& data_dir, const std::string& manuscript_id,
                        const db::StoredCopy& copy);

}  // namespace quorvel::commands
