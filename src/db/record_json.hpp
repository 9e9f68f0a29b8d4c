// The records' JSON form: one object, members named as the fields and in field order, every
// member present, an absent value as null, a real that is not finite as null. Texts that hold
// JSON (context snippets, analysis sections) stay JSON strings.
//
// These are nlohmann's conversion hooks, so `Json(record)` and `Json(std::vector<Record>)` work.
#pragma once

#include <optional>

#include "db/records.hpp"
#include "util/json.hpp"

namespace quorvel::db {

void to_json(Json& json, const Manuscript& manuscript);
void to_json(Json& json, const Scene& scene);
void to_json(Json& json, const Character& character);
void to_json(Json& json, const SceneCharacter& link);
void to_json(Json& json, const CharacterConnection& connection);
void to_json(Json& json, const AnalysisCache& analysis);

// A record, or null when there is none.
template <typename Record>
Json json_or_null(const std::optional<Record>& record) {
    return record ? Json(*record) : Json(nullptr);
}

}  // namespace quorvel::db
