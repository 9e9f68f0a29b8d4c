/*
 * Which sections of a stored analysis show, in their order: one rule for the analysis screen
 * and the PDF report. Every analysis has the summary, characters, timeline and plot threads
 * when they hold something; a deep one adds continuity, dialogue voices, show vs. tell and
 * on-the-nose dialogue; a structural one adds dialogue voices, the pacing map, themes, dead
 * weight and POV breaks. An empty finding list still shows, with its "none found" line.
 */
import type { AnalysisView, ParsedAnalysis, PlotAnalysis } from "./parse-analysis-cache";
import { recordItems, text } from "./parse-analysis-cache";

export type SectionKey =
  | "overall"
  | "characters"
  | "timeline"
  | "plot"
  | "continuity"
  | "dialogue"
  | "showTell"
  | "onTheNose"
  | "pacing"
  | "thematic"
  | "deadWeight"
  | "povBreaks";

/** Whether the plot threads have anything to show: a thread or notes. */
export function hasPlotContent(plot: PlotAnalysis | null): plot is PlotAnalysis {
  return plot !== null && (recordItems(plot.threads).length > 0 || text(plot.notes) !== "");
}

export function shownSections(parsed: ParsedAnalysis, view: AnalysisView): SectionKey[] {
  const deep = view === "deep";
  const structural = view === "structural";
  const rules: [SectionKey, boolean][] = [
    ["overall", parsed.overall !== ""],
    ["characters", parsed.chars.length > 0],
    ["timeline", parsed.timeline !== null],
    ["plot", hasPlotContent(parsed.plot)],
    ["continuity", deep],
    ["dialogue", (deep || structural) && parsed.dialogueVoices.length > 0],
    ["showTell", deep],
    ["onTheNose", deep],
    ["pacing", structural && parsed.pacingMap.length > 0],
    ["thematic", structural && parsed.thematicAnalysis !== null],
    ["deadWeight", structural],
    ["povBreaks", structural],
  ];
  return rules.filter(([, shown]) => shown).map(([key]) => key);
}
