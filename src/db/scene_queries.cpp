#include "db/scene_queries.hpp"

#include "db/record_rows.hpp"
#include "db/statement.hpp"

namespace quorvel::db {

Result<std::vector<Scene>> list_scenes(Database& database, const std::string& manuscript_id) {
    return query_all(
        database,
        "SELECT id, manuscript_id, chapter_number, scene_number, position, title, content_preview, "
        "word_count, location, timeline_marker, synopsis FROM scenes WHERE manuscript_id = ?1 "
        "ORDER BY position",
        map_scene_row, manuscript_id);
}

Result<std::vector<SceneCharacter>> list_scene_characters(Database& database,
                                                          const std::string& manuscript_id) {
    return query_all(
        database,
        "SELECT sc.scene_id, sc.character_id, c.canonical_name FROM scene_characters sc "
        "JOIN characters c ON c.id = sc.character_id WHERE c.manuscript_id = ?1 "
        "ORDER BY sc.scene_id",
        map_scene_character_row, manuscript_id);
}

Result<std::vector<CharacterConnection>> list_character_connections(
    Database& database, const std::string& manuscript_id) {
    return query_all(
        database,
        "SELECT sc1.character_id, sc2.character_id, COUNT(*) as shared_scene_count "
        "FROM scene_characters sc1 JOIN scene_characters sc2 "
        "ON sc1.scene_id = sc2.scene_id AND sc1.character_id < sc2.character_id "
        "WHERE sc1.character_id IN ( SELECT id FROM characters WHERE manuscript_id = ?1 ) "
        "GROUP BY sc1.character_id, sc2.character_id",
        map_character_connection_row, manuscript_id);
}

}  // namespace quorvel::db
