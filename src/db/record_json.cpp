#include "db/record_json.hpp"

#include "db/record_fields.hpp"

namespace quorvel::db {

void to_json(Json& json, const Manuscript& manuscript) {
    json = record_json(manuscript);
}

void to_json(Json& json, const Scene& scene) {
    json = record_json(scene);
}

void to_json(Json& json, const Character& character) {
    json = record_json(character);
}

void to_json(Json& json, const SceneCharacter& link) {
    json = record_json(link);
}

void to_json(Json& json, const CharacterConnection& connection) {
    json = record_json(connection);
}

void to_json(Json& json, const AnalysisCache& analysis) {
    json = record_json(analysis);
}

}  // namespace quorvel::db
