/*
 * Builds one record from the row a statement currently stands on, reading columns by position.
 * `TRY` returns the first read error at once, so a partly filled record never reaches the caller.
 * The numbers must follow the order of the SELECT list, not of the table. Two swapped columns of
 * the same type would read without an error.
 */
#include "db/record_rows.hpp"

namespace quorvel::db {

Result<Manuscript> map_manuscript_row(const Statement& row) {
    Manuscript m;
    m.id = TRY(row.text(0));
    m.title = TRY(row.text(1));
    m.author = TRY(row.optional_text(2));
    m.file_path = TRY(row.optional_text(3));
    m.file_format = TRY(row.optional_text(4));
    m.word_count = TRY(row.optional_integer(5));
    m.language_code = TRY(row.optional_text(6));
    m.version_hash = TRY(row.optional_text(7));
    m.imported_at = TRY(row.optional_text(8));
    m.last_modified_at = TRY(row.optional_text(9));
    m.narrative_perspective = TRY(row.optional_text(10));
    m.narrator_name = TRY(row.optional_text(11));
    return m;
}

Result<Scene> map_scene_row(const Statement& row) {
    Scene s;
    s.id = TRY(row.text(0));
    // The table lets this column be NULL, but `text` does not: a scene without a manuscript fails
    // the row.
    s.manuscript_id = TRY(row.text(1));
    // A NULL number stays absent and is not turned into 0, so a scene without a chapter differs
    // from one in chapter 0.
    s.chapter_number = TRY(row.optional_integer(2));
    s.scene_number = TRY(row.optional_integer(3));
    s.position = TRY(row.optional_integer(4));
    s.title = TRY(row.optional_text(5));
    s.content_preview = TRY(row.optional_text(6));
    s.word_count = TRY(row.optional_integer(7));
    s.location = TRY(row.optional_text(8));
    s.timeline_marker = TRY(row.optional_text(9));
    s.synopsis = TRY(row.optional_text(10));
    return s;
}

Result<Character> map_character_row(const Statement& row) {
    Character c;
    c.id = TRY(row.text(0));
    c.manuscript_id = TRY(row.text(1));
    c.canonical_name = TRY(row.text(2));
    c.aliases = TRY(row.optional_text(3));
    c.archetype = TRY(row.optional_text(4));
    c.first_scene_id = TRY(row.optional_text(5));
    c.last_scene_id = TRY(row.optional_text(6));
    c.total_appearances = TRY(row.optional_integer(7));
    c.extracted_at = TRY(row.optional_text(8));
    // A stored integer 1 reads as 1.0, while NULL fails the row: the field's initial 0.5 is no
    // fallback here.
    c.confidence = TRY(row.real(9));
    c.nlp_verified = TRY(row.boolean(10));
    c.context_snippets = TRY(row.optional_text(11));
    return c;
}

Result<SceneCharacter> map_scene_character_row(const Statement& row) {
    SceneCharacter link;
    link.scene_id = TRY(row.text(0));
    link.character_id = TRY(row.text(1));
    link.canonical_name = TRY(row.text(2));
    // The name is not a column of the link table; the statement has to join the characters to
    // supply it.
    return link;
}

Result<CharacterConnection> map_character_connection_row(const Statement& row) {
    CharacterConnection connection;
    connection.character_id_a = TRY(row.text(0));
    connection.character_id_b = TRY(row.text(1));
    connection.shared_scene_count = TRY(row.integer(2));
    return connection;
}

Result<AnalysisCache> map_analysis_cache_row(const Statement& row) {
    AnalysisCache a;
    a.id = TRY(row.text(0));
    a.manuscript_id = TRY(row.text(1));
    a.version_hash = TRY(row.optional_text(2));
    a.character_analyses = TRY(row.optional_text(3));
    a.timeline_analysis = TRY(row.optional_text(4));
    a.dialogue_analysis = TRY(row.optional_text(5));
    a.plot_thread_analysis = TRY(row.optional_text(6));
    a.full_report = TRY(row.optional_text(7));
    a.prompt_version = TRY(row.optional_text(8));
    a.generated_at = TRY(row.optional_text(9));
    a.credits_used = TRY(row.optional_integer(10));
    // This reader refuses NULL, so the statement itself must put a value in place of a missing
    // one.
    a.analysis_type = TRY(row.text(11));
    a.continuity_errors = TRY(row.optional_text(12));
    // No `TRY`, because this reader returns a plain bool: 1 gives true, while 0, NULL or the text
    // 'true' gives false.
    a.deep_recommended = row.lenient_boolean(13);
    a.show_tell_instances = TRY(row.optional_text(14));
    a.on_the_nose_dialogue = TRY(row.optional_text(15));
    a.pacing_map = TRY(row.optional_text(16));
    a.thematic_analysis = TRY(row.optional_text(17));
    a.dead_weight_scenes = TRY(row.optional_text(18));
    a.pov_breaks = TRY(row.optional_text(19));
    return a;
}

}  // namespace quorvel::db
