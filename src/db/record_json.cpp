#include "db/record_json.hpp"

#include "db/record_fields.hpp"

namespace quorvel::db {

template <LibraryRecord Record>
void to_json(Json& json, const Record& record) {
    json = record_json(record);
}

template void to_json(Json&, const Manuscript&);
template void to_json(Json&, const Scene&);
template void to_json(Json&, const Character&);
template void to_json(Json&, const SceneCharacter&);
template void to_json(Json&, const CharacterConnection&);
template void to_json(Json&, const AnalysisCache&);

}  // namespace quorvel::db
