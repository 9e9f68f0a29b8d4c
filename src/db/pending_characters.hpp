// The name verification's statements: the characters still awaiting review, and the verdicts.
//
// A verdict touches a character only while it still awaits review, so a character the user
// approved, merged or deleted while the service was thinking is left as the user left it.
// The caller holds the DbState lock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

// The language of the user's manuscript; none when the manuscript is missing, another user's,
// or has no (or an empty) language.
Result<std::optional<std::string>> find_manuscript_language(Database& database,
                                                            const std::string& manuscript_id,
                                                            const std::string& user_sub);

struct PendingCharacter {
    std::string id;
    std::string canonical_name;
    OptText context_snippets;
};

Result<std::vector<PendingCharacter>> list_pending_characters(Database& database,
                                                              const std::string& manuscript_id);

// Marks the character verified; false when it was no longer pending.
Result<bool> confirm_pending_character(Database& database, const std::string& character_id);

// Deletes the character and its scene links in one transaction, when it is still pending.
Result<void> reject_pending_character(Database& database, const std::string& character_id);

}  // namespace quorvel::db
