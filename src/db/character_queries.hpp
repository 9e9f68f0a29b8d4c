// The statements over `characters` and their scene links. The caller holds the DbState lock and
// has checked the scope (character_in_scope) before it changes anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

// The manuscript of the character when the character exists and that manuscript is the user's.
Result<std::optional<std::string>> character_in_scope(Database& database,
                                                      const std::string& character_id,
                                                      const std::string& user_sub);

// Most mentioned first; a NULL count after every number.
Result<std::vector<Character>> list_characters(Database& database,
                                               const std::string& manuscript_id);

// Stores a confirmed character typed in by the user: no scenes, no mentions, confidence 1.0.
// Gives the record equal to the stored row.
Result<Character> insert_confirmed_character(Database& database, const std::string& id,
                                             const std::string& manuscript_id,
                                             const std::string& name, const OptText& aliases,
                                             const std::string& extracted_at);

// The character's scene links, then the character, in one transaction.
Result<void> delete_character_rows(Database& database, const std::string& character_id);

// Confirms the character and drops the passages kept for its review.
Result<void> mark_character_approved(Database& database, const std::string& character_id);

// Moves the source's links to the target (dropping those the target has already), adds the
// source's mentions to the target's and deletes the source, in one transaction. Nothing else of
// the target changes.
Result<void> merge_character_rows(Database& database, const std::string& source_id,
                                  const std::string& target_id);

}  // namespace quorvel::db
