// Commands on whole manuscripts: list, read, rename, name the narrator, delete.
//
// Each acts only on the signed-in user's manuscripts; another user's id is answered exactly like
// an id that does not exist.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/context.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// The user's manuscripts, newest import first. Rows without an owner become the user's first.
Result<std::vector<db::Manuscript>> get_manuscripts(Context& context);

Result<std::optional<db::Manuscript>> get_manuscript(Context& context, const std::string& id);

// Stores the title and author trimmed of white space; an absent author is stored as NULL.
Result<void> update_manuscript(Context& context, const std::string& manuscript_id,
                               const std::string& title, const std::optional<std::string>& author);

// Stores the narrator's name as given; none clears it.
Result<void> set_narrator(Context& context, const std::string& manuscript_id,
                          const std::optional<std::string>& narrator_name);

// Removes the manuscript with everything stored for it, then its source copy in the data folder.
Result<void> delete_manuscript(Context& context, const std::string& id);

}  // namespace quorvel::commands
