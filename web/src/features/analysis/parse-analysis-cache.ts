/*
 * One stored analysis row turned into the record that the result views and the PDF report
 * read. This is the only place where the page parses the row's section texts.
 *
 * The sections are the cloud service's JSON, stored as it came. The reader guarantees the
 * top-level shape of each section (a list, a record or a finding list, else that section's
 * default), so a wrong shape never reaches a view as something it would index into. Below that
 * level members are kept exactly as sent (a missing member stays missing, a number stays a
 * number): the screen and the PDF treat missing values differently, so each reads them through
 * the small value readers at the end of this file. Text that is not JSON fails the whole parse.
 */
import type { AnalysisCache, AnalysisType } from "@/lib/bridge/records";
import { asAnalysisType } from "./analysis-types";

/** Members are whatever the service sent; read them with `text`, `list` and `textList`. */
export interface CharacterArc {
  name?: unknown;
  scene_count?: unknown;
  first_appearance?: unknown;
  last_appearance?: unknown;
  arc_summary?: unknown;
  consistency_notes?: unknown;
  key_relationships?: unknown;
}

export interface TimelineAnalysis {
  structure?: unknown;
  pacing?: unknown;
  notes?: unknown;
  potential_gaps?: unknown;
}

export interface PlotThread {
  name?: unknown;
  introduced?: unknown;
  resolved?: unknown;
  notes?: unknown;
}

export interface PlotAnalysis {
  notes?: unknown;
  threads?: unknown;
}

export interface DialogueVoice {
  character?: unknown;
  voice_description?: unknown;
  consistency_notes?: unknown;
  sample_quotes?: unknown;
}

export interface PacingEntry {
  chapter?: unknown;
  tension?: unknown;
  flag?: unknown;
  notes?: unknown;
}

export interface Theme {
  name?: unknown;
  presence?: unknown;
  key_chapters?: unknown;
  gaps?: unknown;
}

export interface ThematicAnalysis {
  coherence_notes?: unknown;
  themes?: unknown;
}

/** One confirmed finding; in the dead-weight list `scene` takes the place of `quote`. */
export interface Finding {
  chapter?: unknown;
  quote?: unknown;
  scene?: unknown;
  issue?: unknown;
  suggestion?: unknown;
}

/** Confirmed findings, and the texts of findings the service is less sure of. */
export interface FindingList {
  confirmed: Finding[];
  possible: string[];
}

export interface ParsedAnalysis {
  chars: CharacterArc[];
  timeline: TimelineAnalysis | null;
  plot: PlotAnalysis | null;
  overall: string;
  continuityErrors: FindingList;
  dialogueVoices: DialogueVoice[];
  showTellInstances: FindingList;
  onTheNoseItems: FindingList;
  pacingMap: PacingEntry[];
  thematicAnalysis: ThematicAnalysis | null;
  deadWeightScenes: FindingList;
  povBreaks: FindingList;
}

/** The row as it may arrive: every section column optional, each a JSON text or null. */
export type AnalysisRow = Partial<AnalysisCache>;

/** How a row is shown: "deep" and "structural" by their exact type text, anything else standard. */
export type AnalysisView = AnalysisType;

type JsonRecord = Record<string, unknown>;

function isRecord(value: unknown): value is JsonRecord {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The column's JSON value; undefined for a missing, null or empty column and for JSON null. */
function columnValue(text: unknown): unknown {
  if (typeof text !== "string" || text === "") return undefined;
  const value: unknown = JSON.parse(text);
  return value === null ? undefined : value;
}

function recordList(text: unknown): JsonRecord[] {
  const value = columnValue(text);
  return Array.isArray(value) ? value.filter(isRecord) : [];
}

function recordOrNull(text: unknown): JsonRecord | null {
  const value = columnValue(text);
  return isRecord(value) ? value : null;
}

function findingList(text: unknown): FindingList {
  const value = columnValue(text);
  if (Array.isArray(value)) return { confirmed: value.filter(isRecord), possible: [] };
  if (!isRecord(value)) return { confirmed: [], possible: [] };
  return {
    confirmed: list(value.confirmed).filter(isRecord),
    possible: list(value.possible).filter((item): item is string => typeof item === "string"),
  };
}

/** Parses every section of the row; throws the JSON reader's error when a section is not JSON. */
export function parseAnalysisCache(row: AnalysisRow): ParsedAnalysis {
  return {
    chars: recordList(row.character_analyses),
    timeline: recordOrNull(row.timeline_analysis),
    plot: recordOrNull(row.plot_thread_analysis),
    overall: typeof row.full_report === "string" ? row.full_report : "",
    continuityErrors: findingList(row.continuity_errors),
    dialogueVoices: recordList(row.dialogue_analysis),
    showTellInstances: findingList(row.show_tell_instances),
    onTheNoseItems: findingList(row.on_the_nose_dialogue),
    pacingMap: recordList(row.pacing_map),
    thematicAnalysis: recordOrNull(row.thematic_analysis),
    deadWeightScenes: findingList(row.dead_weight_scenes),
    povBreaks: findingList(row.pov_breaks),
  };
}

export function analysisView(row: AnalysisRow): AnalysisView {
  return asAnalysisType(row.analysis_type);
}

/* Value readers: a missing or wrongly typed member reads as empty, never as an error. */

/** A text member as text: numbers as their digits, anything else but text as "". */
export function text(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return "";
}

export function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** A list of texts, leaving out entries that are empty or not text. */
export function textList(value: unknown): string[] {
  return list(value)
    .map(text)
    .filter((entry) => entry !== "");
}

/** Record items of a list member (threads, themes), leaving out anything else. */
export function recordItems(value: unknown): JsonRecord[] {
  return list(value).filter(isRecord);
}

/** A thread is open when its `resolved` text is "unresolved" in any letter case. */
export function isOpenThread(thread: PlotThread): boolean {
  return typeof thread.resolved === "string" && thread.resolved.toLowerCase() === "unresolved";
}
