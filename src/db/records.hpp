// The library's records: plain values, one per result row, each owning its texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::db {

using OptText = std::optional<std::string>;
using OptInt = std::optional<int64_t>;

// Only `id` and `title` must be present; a NULL in another column becomes an empty optional. The
// table's `user_sub` column has no field here, so the owner does not travel with the record.
struct Manuscript {
    std::string id;
    std::string title;
    OptText author;
    OptText file_path;
    OptText file_format;
    OptInt word_count;
    OptText language_code;
    OptText version_hash;
    OptText imported_at;
    OptText last_modified_at;
    OptText narrative_perspective;
    OptText narrator_name;
};

// The table's `content` column has no field here, which keeps listings small; `content_preview` is
// the only scene text carried.
struct Scene {
    std::string id;
    std::string manuscript_id;
    OptInt chapter_number;
    OptInt scene_number;
    // The sort key of `list_scenes`; SQLite sorts NULL lowest, so scenes without a position come
    // first.
    OptInt position;
    OptText title;
    OptText content_preview;
    OptInt word_count;
    OptText location;
    OptText timeline_marker;
    OptText synopsis;
};

struct Character {
    std::string id;
    std::string manuscript_id;
    std::string canonical_name;
    OptText aliases;
    OptText archetype;
    OptText first_scene_id;
    OptText last_scene_id;
    OptInt total_appearances;
    OptText extracted_at;
    // The same default as the column's, so a record built in code starts like a row inserted
    // without a value.
    double confidence = 0.5;
    bool nlp_verified = false;
    OptText context_snippets;  // the JSON text of a list of up to three strings
};

struct SceneCharacter {
    std::string scene_id;
    std::string character_id;
    std::string canonical_name;
};

// In the listing `character_id_a` sorts before `character_id_b`, so a pair has one form only.
struct CharacterConnection {
    std::string character_id_a;
    std::string character_id_b;
    int64_t shared_scene_count = 0;
};

struct AnalysisCache {
    std::string id;
    std::string manuscript_id;
    OptText version_hash;
    OptText character_analyses;
    OptText timeline_analysis;
    OptText dialogue_analysis;
    OptText plot_thread_analysis;
    OptText full_report;
    OptText prompt_version;
    OptText generated_at;
    OptInt credits_used;
    // Matches the column default that the migration fills into rows older than the column.
    std::string analysis_type = "standard";
    OptText continuity_errors;
    bool deep_recommended = false;
    OptText show_tell_instances;
    OptText on_the_nose_dialogue;
    OptText pacing_map;
    OptText thematic_analysis;
    OptText dead_weight_scenes;
    OptText pov_breaks;
};

}  // namespace quorvel::db
