// Reading one result row into a record. The statement selects exactly the record's columns in
// its field order; field n is read from column n-1 by the strict rule of its type, and the first
// field that cannot be read fails the row with its display text.
#pragma once

#include "db/records.hpp"
#include "db/statement.hpp"
#include "util/result.hpp"

namespace quorvel::db {

Result<Manuscript> map_manuscript_row(const Statement& row);
Result<Scene> map_scene_row(const Statement& row);
Result<Character> map_character_row(const Statement& row);
Result<SceneCharacter> map_scene_character_row(const Statement& row);
Result<CharacterConnection> map_character_connection_row(const Statement& row);
// `analysis_type` and `deep_recommended` come through COALESCE; the flag never fails to read.
Result<AnalysisCache> map_analysis_cache_row(const Statement& row);

}  // namespace quorvel::db
