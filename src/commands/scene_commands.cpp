/*
 * Lists what belongs to one manuscript by running a single query inside in_user_manuscript.
 */
#include "commands/scene_commands.hpp"

#include "commands/user_manuscript.hpp"
#include "db/scene_queries.hpp"

namespace quorvel::commands {

Result<std::vector<db::Scene>> get_scenes(Context& context, const std::string& manuscript_id) {
    // The query takes no user id, so keeping out other users' manuscripts rests on this wrapper;
    // calling the query directly would lose that. The lambda captures by reference and must run
    // before this function returns.
    return in_user_manuscript(context, manuscript_id, [&](db::Database& database) {
        return db::list_scenes(database, manuscript_id);
    });
}

Result<std::vector<db::SceneCharacter>> get_scene_characters(Context& context,
                                                             const std::string& manuscript_id) {
    return in_user_manuscript(context, manuscript_id, [&](db::Database& database) {
        return db::list_scene_characters(database, manuscript_id);
    });
}

Result<std::vector<db::CharacterConnection>> get_character_connections(
    Context& context, const std::string& manuscript_id) {
    return in_user_manuscript(context, manuscript_id, [&](db::Database& database) {
        return db::list_character_connections(database, manuscript_id);
    });
}

}  // namespace quorvel::commands
