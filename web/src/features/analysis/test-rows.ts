/* Stored rows and a manuscript for the analysis tests. */
import type { AnalysisCache, AnalysisType, Manuscript } from "@/lib/bridge/records";

export const MANUSCRIPT: Manuscript = {
  id: "m1",
  title: "The Harbour Letters",
  author: "A. Writer",
  file_path: null,
  file_format: "docx",
  word_count: 60_000,
  language_code: "en",
  version_hash: "hash-1",
  imported_at: "2026-01-01T00:00:00Z",
  last_modified_at: "2026-01-01T00:00:00Z",
  narrative_perspective: "first_person",
  narrator_name: null,
};

const finding = (chapter: string) => ({
  chapter,
  quote: `A line from ${chapter}`,
  issue: `An issue in ${chapter}`,
  suggestion: `A fix for ${chapter}`,
});

/** A row of the type with every section filled; `over` replaces columns. */
export function analysisRow(type: AnalysisType, over: Partial<AnalysisCache> = {}): AnalysisCache {
  return {
    id: `row-${type}`,
    manuscript_id: "m1",
    version_hash: "hash-1",
    character_analyses: JSON.stringify([
      {
        name: "Margaret",
        scene_count: 1,
        first_appearance: "Chapter 1",
        last_appearance: "Chapter 2",
        arc_summary: "Margaret keeps the letters hidden.",
        consistency_notes: "Her age shifts by a year.",
        key_relationships: ["Thomas", "Eleanor"],
      },
    ]),
    timeline_analysis: JSON.stringify({
      structure: "Linear",
      pacing: "Brisk",
      notes: "One autumn",
      potential_gaps: ["A lost week"],
    }),
    dialogue_analysis: JSON.stringify([
      { character: "Thomas", voice_description: "Terse.", consistency_notes: "Steady.", sample_quotes: ["Not now."] },
    ]),
    plot_thread_analysis: JSON.stringify({
      notes: "Two threads.",
      threads: [
        { name: "The letters", introduced: "Chapter 1", resolved: "Chapter 2", notes: "Opened and answered." },
        { name: "Eleanor", introduced: "Chapter 1", resolved: "Unresolved" },
      ],
    }),
    full_report: `The ${type} summary.\nSecond line.`,
    prompt_version: "v1",
    generated_at: "2026-03-05T12:00:00Z",
    credits_used: 1,
    analysis_type: type,
    continuity_errors: JSON.stringify({ confirmed: [finding("Continuity 1")], possible: ["Maybe the tide"] }),
    deep_recommended: false,
    show_tell_instances: JSON.stringify([finding("Show 1")]),
    on_the_nose_dialogue: JSON.stringify({ possible: ["Perhaps the goodbye"] }),
    pacing_map: JSON.stringify([
      { chapter: "Chapter 1", tension: "high", notes: "Fast opening" },
      { chapter: "Chapter 2", tension: "low", flag: "rush", notes: "Ends quickly" },
    ]),
    thematic_analysis: JSON.stringify({
      coherence_notes: "Themes hold together.",
      themes: [
        { name: "Memory", presence: "dominant", key_chapters: ["Chapter 1", "Chapter 2"], gaps: "Fades midway" },
        { name: "Weather", presence: "central", key_chapters: [] },
      ],
    }),
    dead_weight_scenes: JSON.stringify([
      { chapter: "Chapter 2", scene: "The kitchen", issue: "Repeats", suggestion: "Merge" },
    ]),
    pov_breaks: JSON.stringify({ confirmed: [], possible: ["The window scene"] }),
    ...over,
  };
}
