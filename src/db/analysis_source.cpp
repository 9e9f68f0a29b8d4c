/*
 * Reads a manuscript, its verified characters, their links to scenes, and the scenes. Each SELECT
 * lists its columns and a mapper reads them by position from 0, so the list and its mapper must
 * change together. Most read errors travel up through TRY, while a few columns fall back to 0 or
 * empty text. Only the manuscript query tests the user, so it belongs before the other three,
 * which filter by manuscript id alone.
 */
#include "db/analysis_source.hpp"

#include "db/statement.hpp"

namespace quorvel::db {
namespace {

// An integer column whose unreadable values count as 0 instead of failing the row.
int64_t integer_or_zero(const Statement& row, int column) {
    auto value = row.optional_integer(column);
    // The error test comes first because value() is there only on success; value_or(0) then covers
    // NULL.
    return value.is_error() ? 0 : value.value().value_or(0);
}

Result<AnalysisManuscriptValues> map_manuscript_values(const Statement& row) {
    AnalysisManuscriptValues values;
    values.title = TRY(row.text(0));
    values.author = TRY(row.optional_text(1));
    values.language_code = TRY(row.optional_text(2));
    values.word_count = TRY(row.optional_integer(3));
    values.version_hash = TRY(row.optional_text(4));
    values.narrative_perspective = TRY(row.optional_text(5));
    values.narrator_name = TRY(row.optional_text(6));
    return values;
}

Result<VerifiedCharacterRow> map_verified_character_row(const Statement& row) {
    VerifiedCharacterRow character;
    character.canonical_name = TRY(row.text(0));
    character.aliases = TRY(row.optional_text(1));
    // An unreadable count costs the character its count, not the whole list.
    character.total_appearances = integer_or_zero(row, 2);
    return character;
}

Result<SceneNameRow> map_scene_name_row(const Statement& row) {
    return SceneNameRow{TRY(row.text(0)), TRY(row.text(1))};
}

Result<AnalysisSceneRow> map_analysis_scene_row(const Statement& row) {
    AnalysisSceneRow scene;
    scene.id = TRY(row.text(0));
    scene.chapter_number = TRY(row.optional_integer(1));
    scene.scene_number = TRY(row.optional_integer(2));
    scene.position = integer_or_zero(row, 3);
    scene.title = TRY(row.optional_text(4));
    scene.word_count = TRY(row.optional_integer(5));
    scene.synopsis = TRY(row.optional_text(6));
    // Without TRY here, a scene whose text cannot be read stays in the list with empty text, and
    // its title and numbers still reach the caller.
    auto text = row.text(7);
    scene.text = text.is_error() ? std::string() : text.release_value();
    return scene;
}

}  // namespace

Result<AnalysisManuscriptValues> query_manuscript_for_analysis(Database& database,
                                                               const std::string& manuscript_id,
                                                               const std::string& user_sub) {
    auto found = TRY(query_first(database,
                                 "SELECT title, author, language_code, word_count, version_hash, "
                                 "narrative_perspective, narrator_name FROM manuscripts "
                                 "WHERE id = ?1 AND user_sub = ?2",
                                 map_manuscript_values, manuscript_id, user_sub));
    // TRY has unwrapped only the query's result; no matching row is a success with an empty
    // optional and needs its own test.
    if (!found)
        return Error("Query returned no rows");
    return std::move(*found);
}

Result<std::vector<VerifiedCharacterRow>> query_verified_characters(
    Database& database, const std::string& manuscript_id) {
    // The order follows the stored value, not the mapped one: a NULL count comes after every
    // number, though it reads as 0.
    return query_all(database,
                     "SELECT canonical_name, aliases, total_appearances FROM characters "
                     "WHERE manuscript_id = ?1 AND nlp_verified = 1 "
                     "ORDER BY total_appearances DESC",
                     map_verified_character_row, manuscript_id);
}

Result<std::vector<SceneNameRow>> query_scene_names(Database& database,
                                                    const std::string& manuscript_id) {
    // One row a link: a scene with two verified characters gives two neighbouring rows, so a
    // caller can group them in one pass. The inner join gives no row for a scene without verified
    // characters.
    return query_all(database,
                     "SELECT sc.scene_id, c.canonical_name FROM scene_characters sc "
                     "JOIN characters c ON c.id = sc.character_id "
                     "WHERE c.manuscript_id = ?1 AND c.nlp_verified = 1 ORDER BY sc.scene_id",
                     map_scene_name_row, manuscript_id);
}

Result<std::vector<AnalysisSceneRow>> query_analysis_scenes(Database& database,
                                                            const std::string& manuscript_id) {
    // COALESCE takes the first value that is not NULL, so content stored as an empty string wins
    // over the preview.
    return query_all(database,
                     "SELECT id, chapter_number, scene_number, position, title, word_count, "
                     "synopsis, COALESCE(content, content_preview, '') FROM scenes "
                     "WHERE manuscript_id = ?1 ORDER BY position",
                     map_analysis_scene_row, manuscript_id);
}

}  // namespace quorvel::db
