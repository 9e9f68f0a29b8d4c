// Listings of one manuscript's scenes, scene links and character connections. A manuscript that
// does not exist or is another user's lists nothing.
#pragma once

#include <string>
#include <vector>

#include "commands/context.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

Result<std::vector<db::Scene>> get_scenes(Context& context, const std::string& manuscript_id);

Result<std::vector<db::SceneCharacter>> get_scene_characters(Context& context,
                                                             const std::string& manuscript_id);

Result<std::vector<db::CharacterConnection>> get_character_connections(
    Context& context, const std::string& manuscript_id);

}  // namespace quorvel::commands
