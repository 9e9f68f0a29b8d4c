/* Records as the back end sends them (snake_case keys, absent optional values as null). */

export interface Manuscript {
  id: string;
  title: string;
  author: string | null;
  file_path: string | null;
  file_format: string | null;
  word_count: number | null;
  language_code: string | null;
  version_hash: string | null;
  imported_at: string | null;
  last_modified_at: string | null;
  narrative_perspective: string | null;
  narrator_name: string | null;
}

export interface Scene {
  id: string;
  manuscript_id: string;
  chapter_number: number | null;
  scene_number: number | null;
  position: number | null;
  title: string | null;
  content_preview: string | null;
  word_count: number | null;
  location: string | null;
  timeline_marker: string | null;
  synopsis: string | null;
}

export interface Character {
  id: string;
  manuscript_id: string;
  canonical_name: string;
  aliases: string | null;
  archetype: string | null;
  first_scene_id: string | null;
  last_scene_id: string | null;
  total_appearances: number | null;
  extracted_at: string | null;
  confidence: number | null;
  nlp_verified: boolean;
  context_snippets: string | null;
}

export interface SceneCharacter {
  scene_id: string;
  character_id: string;
  canonical_name: string;
}

export type AnalysisType = "standard" | "deep" | "structural";

export interface AnalysisCache {
  id: string;
  manuscript_id: string;
  version_hash: string | null;
  character_analyses: string | null;
  timeline_analysis: string | null;
  dialogue_analysis: string | null;
  plot_thread_analysis: string | null;
  full_report: string | null;
  prompt_version: string | null;
  generated_at: string | null;
  credits_used: number | null;
  analysis_type: string;
  continuity_errors: string | null;
  deep_recommended: boolean;
  show_tell_instances: string | null;
  on_the_nose_dialogue: string | null;
  pacing_map: string | null;
  thematic_analysis: string | null;
  dead_weight_scenes: string | null;
  pov_breaks: string | null;
}

export interface AuthTokens {
  access_token: string | null;
  id_token: string | null;
}
