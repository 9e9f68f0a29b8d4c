// The listings of one manuscript's scenes, scene links and character connections. The caller
// holds the DbState lock and has checked that the manuscript is the signed-in user's.
#pragma once

#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

// In manuscript order; the scenes' full text is never read.
Result<std::vector<Scene>> list_scenes(Database& database, const std::string& manuscript_id);

// Every link whose character belongs to the manuscript, grouped by scene id.
Result<std::vector<SceneCharacter>> list_scene_characters(Database& database,
                                                          const std::string& manuscript_id);

// Each pair of characters linked to a common scene, once, the smaller id first.
Result<std::vector<CharacterConnection>> list_character_connections(
    Database& database, const std::string& manuscript_id);

}  // namespace quorvel::db
