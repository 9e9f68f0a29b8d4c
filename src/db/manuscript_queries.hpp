// The statements over `manuscripts`. Each takes the connection under the caller's DbState lock
// and the signed-in user's id, so no row of another user is read or changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

// Whether the manuscript exists and belongs to the user.
Result<bool> manuscript_in_scope(Database& database, const std::string& manuscript_id,
                                 const std::string& user_sub);

// Gives the rows without an owner to the user.
Result<void> claim_unowned_manuscripts(Database& database, const std::string& user_sub);

// The user's manuscripts, newest import first.
Result<std::vector<Manuscript>> list_manuscripts(Database& database, const std::string& user_sub);

Result<std::optional<Manuscript>> find_manuscript(Database& database, const std::string& id,
                                                  const std::string& user_sub);

Result<void> update_title_and_author(Database& database, const std::string& id,
                                     const std::string& user_sub, const std::string& title,
                                     const OptText& author);

Result<void> update_narrator(Database& database, const std::string& id, const std::string& user_sub,
                             const OptText& narrator_name);

// Where the manuscript's stored source copy is, as its row says.
struct StoredCopy {
    OptText file_path;
    OptText file_format;
};

// None when the manuscript does not exist or is another user's.
Result<std::optional<StoredCopy>> find_stored_copy(Database& database, const std::string& id,
                                                   const std::string& user_sub);

// The entry name each manuscript row gives its stored copy, "<id>.<file_format>", for every
// user's manuscripts; rows without a format give none.
Result<std::vector<std::string>> stored_copy_names(Database& database);

// Removes the manuscript's links, analyses, characters, scenes and row in one transaction,
// children before parents so the foreign keys hold at every step.
Result<void> delete_manuscript_rows(Database& database, const std::string& id,
                                    const std::string& user_sub);

}  // namespace quorvel::db
