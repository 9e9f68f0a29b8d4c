// Commands on one manuscript's characters: list, add by hand, delete, approve, merge.
//
// A character belongs to the user when its manuscript does. One that does not exist and one of
// another user's manuscript are answered alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/context.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// Most mentioned first.
Result<std::vector<db::Character>> get_characters(Context& context,
                                                  const std::string& manuscript_id);

// A name that is empty once trimmed fails with "name cannot be empty".
Result<void> check_character_name(std::string_view name);

// A confirmed character with the trimmed name; an empty name fails before anything else.
Result<db::Character> add_character(Context& context, const std::string& manuscript_id,
                                    const std::string& name,
                                    const std::optional<std::string>& aliases);

// The character and its scene links, together or not at all.
Result<void> delete_character(Context& context, const std::string& character_id);

Result<void> approve_character(Context& context, const std::string& character_id);

// Folds the source into the target of the same manuscript and removes the source. A merge into
// itself does nothing; a target that the source cannot be merged into changes nothing and fails
// like a broken reference.
Result<void> merge_characters(Context& context, const std::string& source_id,
                              const std::string& target_id);

}  // namespace quorvel::commands
