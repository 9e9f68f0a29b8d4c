// The records' JSON form: one object, members named as the fields and in field order, every
// member present, an absent value as null, a real that is not finite as null. Texts that hold
// JSON (context snippets, analysis sections) stay JSON strings.
//
// These are nlohmann's conversion hooks, so `Json(record)` and `Json(std::vector<Record>)` work.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <vector>

#include "db/records.hpp"
#include "util/json.hpp"

namespace quorvel::db {

// The records of db/records.hpp.
template <typename T>
concept LibraryRecord = std::same_as<T, Manuscript> || std::same_as<T, Scene> ||
    std::same_as<T, Character> || std::same_as<T, SceneCharacter> ||
    std::same_as<T, CharacterConnection> || std::same_as<T, AnalysisCache>;

template <LibraryRecord Record>
void to_json(Json& json, const Record& record);

// The JSON text of a list of records, written row by row: the bytes json_text gives for
// Json(records), without building the tree, which costs more than reading the rows.
template <LibraryRecord Record>
std::string records_json_text(const std::vector<Record>& records);

// A record, or null when there is none.
template <typename Record>
Json json_or_null(const std::optional<Record>& record) {
    return record ? Json(*record) : Json(nullptr);
}

}  // namespace quorvel::db
