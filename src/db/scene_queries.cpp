/*
 * Lists a manuscript's scenes, character links and character pairs. Each function adds its
 * conditions to the column list from `select_from`, binds the manuscript id as ?1 and lets
 * `query_all` read the rows, so one unreadable row fails the whole list.
 */
#include "db/scene_queries.hpp"

#include "db/record_fields.hpp"
#include "db/statement.hpp"

namespace quorvel::db {

Result<std::vector<Scene>> list_scenes(Database& database, const std::string& manuscript_id) {
    return query_all(database,
                     select_from<Scene>("scenes") + "WHERE manuscript_id = ?1 ORDER BY position",
                     read_record<Scene>, manuscript_id);
}

Result<std::vector<SceneCharacter>> list_scene_characters(Database& database,
                                                          const std::string& manuscript_id) {
    return query_all(database,
                     select_from<SceneCharacter>(
                         "scene_characters sc JOIN characters c ON c.id = sc.character_id") +
                         "WHERE c.manuscript_id = ?1 ORDER BY sc.scene_id",
                     read_record<SceneCharacter>, manuscript_id);
}

// The self-join pairs characters within a scene: a, b and c give (a,b), (a,c) and (b,c), and `<`
// drops self-pairs and mirrored ones. A pair sharing two scenes yields two rows, which GROUP BY
// folds into one.
Result<std::vector<CharacterConnection>> list_character_connections(
    Database& database, const std::string& manuscript_id) {
    return query_all(
        database,
        select_from<CharacterConnection>(
            "scene_characters sc1 JOIN scene_characters sc2 "
            "ON sc1.scene_id = sc2.scene_id AND sc1.character_id < sc2.character_id") +
            "WHERE sc1.character_id IN ( SELECT id FROM characters WHERE manuscript_id = ?1 ) "
            "GROUP BY sc1.character_id, sc2.character_id",
        read_record<CharacterConnection>, manuscript_id);
}

}  // namespace quorvel::db
