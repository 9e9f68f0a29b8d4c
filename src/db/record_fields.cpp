/*
 * Defines the tables that tie record members to columns, one per record type. The templates in the
 * header walk them to build SELECT lists, read rows, write inserts and produce JSON, so entry
 * order sets both the column positions and the JSON member order. Each table is a function-local
 * static, built on the first call and alive until the program ends, which keeps the returned span
 * valid.
 */
#include "db/record_fields.hpp"

#include <array>

namespace quorvel::db {

// The owner column user_sub is not in the table, so it is neither read into the record nor written
// to JSON; the queries only match on it.
template <>
std::span<const Field<Manuscript>> record_fields<Manuscript>() {
    using M = Manuscript;
    // The size must equal the number of entries. Too many fail to compile, but too few leave blank
    // fields at the end, which would put empty column names into the SQL.
    static const std::array<Field<M>, 12> fields = {{
        {"id", &M::id},
        {"title", &M::title},
        {"author", &M::author},
        {"file_path", &M::file_path},
        {"file_format", &M::file_format},
        {"word_count", &M::word_count},
        {"language_code", &M::language_code},
        {"version_hash", &M::version_hash},
        {"imported_at", &M::imported_at},
        {"last_modified_at", &M::last_modified_at},
        {"narrative_perspective", &M::narrative_perspective},
        {"narrator_name", &M::narrator_name},
    }};
    return fields;
}

// The content column is left out, so reading scenes through this table brings the preview but not
// the full text.
template <>
std::span<const Field<Scene>> record_fields<Scene>() {
    using S = Scene;
    static const std::array<Field<S>, 11> fields = {{
        {"id", &S::id},
        {"manuscript_id", &S::manuscript_id},
        {"chapter_number", &S::chapter_number},
        {"scene_number", &S::scene_number},
        {"position", &S::position},
        {"title", &S::title},
        {"content_preview", &S::content_preview},
        {"word_count", &S::word_count},
        {"location", &S::location},
        {"timeline_marker", &S::timeline_marker},
        {"synopsis", &S::synopsis},
    }};
    return fields;
}

// These are the same twelve columns, in the same order, that INSERT_NEW_CHARACTER writes; a column
// added here is filled by imports only if it is added there too.
template <>
std::span<const Field<Character>> record_fields<Character>() {
    using C = Character;
    static const std::array<Field<C>, 12> fields = {{
        {"id", &C::id},
        {"manuscript_id", &C::manuscript_id},
        {"canonical_name", &C::canonical_name},
        {"aliases", &C::aliases},
        {"archetype", &C::archetype},
        {"first_scene_id", &C::first_scene_id},
        {"last_scene_id", &C::last_scene_id},
        {"total_appearances", &C::total_appearances},
        {"extracted_at", &C::extracted_at},
        {"confidence", &C::confidence},
        {"nlp_verified", &C::nlp_verified},
        {"context_snippets", &C::context_snippets},
    }};
    return fields;
}

// Read through a join with the characters table (c) for the name.
template <>
std::span<const Field<SceneCharacter>> record_fields<SceneCharacter>() {
    using L = SceneCharacter;
    // The third string is what the SELECT reads, while the first remains the JSON name. The FROM
    // text given to select_from must therefore use the aliases sc and c.
    static const std::array<Field<L>, 3> fields = {{
        {"scene_id", &L::scene_id, "sc.scene_id"},
        {"character_id", &L::character_id, "sc.character_id"},
        {"canonical_name", &L::canonical_name, "c.canonical_name"},
    }};
    return fields;
}

// Read from pairs of scene links (sc1, sc2) grouped by the two characters.
template <>
std::span<const Field<CharacterConnection>> record_fields<CharacterConnection>() {
    using C = CharacterConnection;
    // COUNT(*) needs the query to group by both character ids, or all pairs would fold into one
    // row. With links paired by scene, two characters who share three scenes give 3. The alias
    // lets the query sort by shared_scene_count.
    static const std::array<Field<C>, 3> fields = {{
        {"character_id_a", &C::character_id_a, "sc1.character_id"},
        {"character_id_b", &C::character_id_b, "sc2.character_id"},
        {"shared_scene_count", &C::shared_scene_count, "COUNT(*) as shared_scene_count"},
    }};
    return fields;
}

// Rows written before the type and the flag existed read as a standard analysis without the
// offer; the flag never fails to read.
template <>
std::span<const Field<AnalysisCache>> record_fields<AnalysisCache>() {
    using A = AnalysisCache;
    // COALESCE acts only on reading; an insert still writes the plain columns, which it takes from
    // the names. A NULL analysis_type would otherwise fail the strict text read and with it the
    // whole row. For the lenient flag, a stored 2 reads as true and a stray text as false.
    static const std::array<Field<A>, 20> fields = {{
        {"id", &A::id},
        {"manuscript_id", &A::manuscript_id},
        {"version_hash", &A::version_hash},
        {"character_analyses", &A::character_analyses},
        {"timeline_analysis", &A::timeline_analysis},
        {"dialogue_analysis", &A::dialogue_analysis},
        {"plot_thread_analysis", &A::plot_thread_analysis},
        {"full_report", &A::full_report},
        {"prompt_version", &A::prompt_version},
        {"generated_at", &A::generated_at},
        {"credits_used", &A::credits_used},
        {"analysis_type", &A::analysis_type, "COALESCE(analysis_type, 'standard')"},
        {"continuity_errors", &A::continuity_errors},
        {"deep_recommended", &A::deep_recommended, "COALESCE(deep_recommended, 0)",
         FlagRead::Lenient},
        {"show_tell_instances", &A::show_tell_instances},
        {"on_the_nose_dialogue", &A::on_the_nose_dialogue},
        {"pacing_map", &A::pacing_map},
        {"thematic_analysis", &A::thematic_analysis},
        {"dead_weight_scenes", &A::dead_weight_scenes},
        {"pov_breaks", &A::pov_breaks},
    }};
    return fields;
}

}  // namespace quorvel::db
