/*
 * Gives the records their two JSON forms: a tree value through `to_json`, and list text that
 * `records_json_text` writes straight into one buffer. The template bodies live here, so the
 * explicit instantiations at the end are what other source files link against. A type added to
 * `LibraryRecord` needs a line in both lists.
 */
#include "db/record_json.hpp"

#include "db/record_fields.hpp"

namespace quorvel::db {

template <LibraryRecord Record>
void to_json(Json& json, const Record& record) {
    json = record_json(record);
}

template <LibraryRecord Record>
std::string records_json_text(const std::vector<Record>& records) {
    // Sized from every row: one long row among thousands of short ones must not size them all.
    std::size_t bytes = 2;
    for (const Record& record : records)
        bytes += json_size_estimate(record) + 1;
    JsonWriter out;
    // Adds an eighth of slack: three rows estimated at 100 bytes give 2 + 3 * 101 = 305, so 343
    // are reserved.
    out.reserve(bytes + bytes / 8);
    out.begin_array();
    for (const Record& record : records)
        write_record(out, record);
    out.end_array();
    return out.release();
}

template void to_json(Json&, const Manuscript&);
template void to_json(Json&, const Scene&);
template void to_json(Json&, const Character&);
template void to_json(Json&, const SceneCharacter&);
template void to_json(Json&, const CharacterConnection&);
template void to_json(Json&, const AnalysisCache&);

template std::string records_json_text(const std::vector<Manuscript>&);
template std::string records_json_text(const std::vector<Scene>&);
template std::string records_json_text(const std::vector<Character>&);
template std::string records_json_text(const std::vector<SceneCharacter>&);
template std::string records_json_text(const std::vector<CharacterConnection>&);
template std::string records_json_text(const std::vector<AnalysisCache>&);

}  // namespace quorvel::db
