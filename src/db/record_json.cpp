#include "db/record_json.hpp"

#include <cmath>

namespace quorvel::db {
namespace {

Json optional_value(const OptText& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json optional_value(const OptInt& value) {
    return value ? Json(*value) : Json(nullptr);
}

// nlohmann writes a finite double in its shortest round-trip form and keeps ".0" on integral
// values; a value that is not finite has no JSON number, so it goes out as null.
Json real_value(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

}  // namespace

void to_json(Json& json, const Manuscript& m) {
    json = Json::object();
    json["id"] = m.id;
    json["title"] = m.title;
    json["author"] = optional_value(m.author);
    json["file_path"] = optional_value(m.file_path);
    json["file_format"] = optional_value(m.file_format);
    json["word_count"] = optional_value(m.word_count);
    json["language_code"] = optional_value(m.language_code);
    json["version_hash"] = optional_value(m.version_hash);
    json["imported_at"] = optional_value(m.imported_at);
    json["last_modified_at"] = optional_value(m.last_modified_at);
    json["narrative_perspective"] = optional_value(m.narrative_perspective);
    json["narrator_name"] = optional_value(m.narrator_name);
}

void to_json(Json& json, const Scene& s) {
    json = Json::object();
    json["id"] = s.id;
    json["manuscript_id"] = s.manuscript_id;
    json["chapter_number"] = optional_value(s.chapter_number);
    json["scene_number"] = optional_value(s.scene_number);
    json["position"] = optional_value(s.position);
    json["title"] = optional_value(s.title);
    json["content_preview"] = optional_value(s.content_preview);
    json["word_count"] = optional_value(s.word_count);
    json["location"] = optional_value(s.location);
    json["timeline_marker"] = optional_value(s.timeline_marker);
    json["synopsis"] = optional_value(s.synopsis);
}

void to_json(Json& json, const Character& c) {
    json = Json::object();
    json["id"] = c.id;
    json["manuscript_id"] = c.manuscript_id;
    json["canonical_name"] = c.canonical_name;
    json["aliases"] = optional_value(c.aliases);
    json["archetype"] = optional_value(c.archetype);
    json["first_scene_id"] = optional_value(c.first_scene_id);
    json["last_scene_id"] = optional_value(c.last_scene_id);
    json["total_appearances"] = optional_value(c.total_appearances);
    json["extracted_at"] = optional_value(c.extracted_at);
    json["confidence"] = real_value(c.confidence);
    json["nlp_verified"] = c.nlp_verified;
    json["context_snippets"] = optional_value(c.context_snippets);
}

void to_json(Json& json, const SceneCharacter& link) {
    json = Json::object();
    json["scene_id"] = link.scene_id;
    json["character_id"] = link.character_id;
    json["canonical_name"] = link.canonical_name;
}

void to_json(Json& json, const CharacterConnection& connection) {
    json = Json::object();
    json["character_id_a"] = connection.character_id_a;
    json["character_id_b"] = connection.character_id_b;
    json["shared_scene_count"] = connection.shared_scene_count;
}

void to_json(Json& json, const AnalysisCache& a) {
    json = Json::object();
    json["id"] = a.id;
    json["manuscript_id"] = a.manuscript_id;
    json["version_hash"] = optional_value(a.version_hash);
    json["character_analyses"] = optional_value(a.character_analyses);
    json["timeline_analysis"] = optional_value(a.timeline_analysis);
    json["dialogue_analysis"] = optional_value(a.dialogue_analysis);
    json["plot_thread_analysis"] = optional_value(a.plot_thread_analysis);
    json["full_report"] = optional_value(a.full_report);
    json["prompt_version"] = optional_value(a.prompt_version);
    json["generated_at"] = optional_value(a.generated_at);
    json["credits_used"] = optional_value(a.credits_used);
    json["analysis_type"] = a.analysis_type;
    json["continuity_errors"] = optional_value(a.continuity_errors);
    json["deep_recommended"] = a.deep_recommended;
    json["show_tell_instances"] = optional_value(a.show_tell_instances);
    json["on_the_nose_dialogue"] = optional_value(a.on_the_nose_dialogue);
    json["pacing_map"] = optional_value(a.pacing_map);
    json["thematic_analysis"] = optional_value(a.thematic_analysis);
    json["dead_weight_scenes"] = optional_value(a.dead_weight_scenes);
    json["pov_breaks"] = optional_value(a.pov_breaks);
}

}  // namespace quorvel::db
