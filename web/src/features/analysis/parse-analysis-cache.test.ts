import { describe, expect, it } from "vitest";
import {
  type AnalysisRow,
  type ParsedAnalysis,
  analysisView,
  isOpenThread,
  parseAnalysisCache,
  text,
  textList,
} from "./parse-analysis-cache";

const EMPTY_FINDINGS = { confirmed: [], possible: [] };

const DEFAULTS: ParsedAnalysis = {
  chars: [],
  timeline: null,
  plot: null,
  overall: "",
  continuityErrors: EMPTY_FINDINGS,
  dialogueVoices: [],
  showTellInstances: EMPTY_FINDINGS,
  onTheNoseItems: EMPTY_FINDINGS,
  pacingMap: [],
  thematicAnalysis: null,
  deadWeightScenes: EMPTY_FINDINGS,
  povBreaks: EMPTY_FINDINGS,
};

const SECTION_COLUMNS = [
  "character_analyses",
  "timeline_analysis",
  "plot_thread_analysis",
  "continuity_errors",
  "dialogue_analysis",
  "show_tell_instances",
  "on_the_nose_dialogue",
  "pacing_map",
  "thematic_analysis",
  "dead_weight_scenes",
  "pov_breaks",
] as const;

const FINDING_COLUMNS = [
  ["continuity_errors", "continuityErrors"],
  ["show_tell_instances", "showTellInstances"],
  ["on_the_nose_dialogue", "onTheNoseItems"],
  ["dead_weight_scenes", "deadWeightScenes"],
  ["pov_breaks", "povBreaks"],
] as const;

const rowOf = (value: string | null | undefined): AnalysisRow =>
  Object.fromEntries([...SECTION_COLUMNS, "full_report"].map((column) => [column, value]));

const finding = { chapter: "Chapter 2", quote: "She left.", issue: "Left twice", suggestion: "Cut one" };

describe("parseAnalysisCache", () => {
  it.each([
    ["every column null", rowOf(null)],
    ["every column absent", {}],
    ["every column empty text", rowOf("")],
    ["every section the JSON value null", { ...rowOf("null"), full_report: null }],
  ])("gives the defaults for %s", (_, row) => {
    expect(parseAnalysisCache(row)).toEqual(DEFAULTS);
  });

  it("keeps the twelve keys in their order", () => {
    expect(Object.keys(parseAnalysisCache({}))).toEqual(Object.keys(DEFAULTS));
  });

  it("takes sections of the right shape unchanged, with missing members left missing", () => {
    const chars = [{ name: "Margaret", scene_count: 3, key_relationships: ["Thomas"] }, { name: "Thomas" }];
    const timeline = { structure: "Linear", potential_gaps: ["A week vanishes"] };
    const plot = { threads: [{ name: "The letter", resolved: "Unresolved" }] };
    const parsed = parseAnalysisCache({
      character_analyses: JSON.stringify(chars),
      timeline_analysis: JSON.stringify(timeline),
      plot_thread_analysis: JSON.stringify(plot),
      full_report: "Line one\nLine two",
      pacing_map: '[{"chapter":"1","tension":"low","flag":"rush"}]',
    });
    expect(parsed.chars).toEqual(chars);
    expect(parsed.timeline).toEqual(timeline);
    expect(parsed.plot).toEqual(plot);
    expect(parsed.overall).toBe("Line one\nLine two");
    expect(parsed.pacingMap).toEqual([{ chapter: "1", tension: "low", flag: "rush" }]);
  });

  it.each([
    [
      "a bare array: all confirmed",
      JSON.stringify([finding, finding]),
      { confirmed: [finding, finding], possible: [] },
    ],
    ["an object with only possible", '{"possible":["a","b","c"]}', { confirmed: [], possible: ["a", "b", "c"] }],
    [
      "an object with both",
      JSON.stringify({ confirmed: [finding], possible: ["p"] }),
      { confirmed: [finding], possible: ["p"] },
    ],
    ["an empty object", "{}", EMPTY_FINDINGS],
    ["members of the wrong kind", '{"confirmed":"x","possible":{"a":1}}', EMPTY_FINDINGS],
    [
      "items of the wrong kind",
      '{"confirmed":[1,null,"x",[],{"issue":"i"}],"possible":["ok",2,null]}',
      { confirmed: [{ issue: "i" }], possible: ["ok"] },
    ],
    ["a string", '"none"', EMPTY_FINDINGS],
    ["a number", "3", EMPTY_FINDINGS],
  ])("reads a finding list from %s", (_, column, expected) => {
    for (const [key, field] of FINDING_COLUMNS) {
      expect(parseAnalysisCache({ [key]: column })[field]).toEqual(expected);
    }
  });

  it.each([
    [
      "an object where a list belongs",
      { character_analyses: '{"name":"A"}', dialogue_analysis: "{}", pacing_map: '{"0":{}}' },
    ],
    [
      "a list where a record belongs",
      { timeline_analysis: "[]", plot_thread_analysis: '[{"notes":"x"}]', thematic_analysis: "[1]" },
    ],
    [
      "scalars",
      { character_analyses: '"text"', timeline_analysis: "42", plot_thread_analysis: "true", pacing_map: "false" },
    ],
    ["a report that is not text", { full_report: 7 as unknown as string }],
  ])("reads %s as the section's default", (_, row) => {
    expect(parseAnalysisCache(row)).toEqual(DEFAULTS);
  });

  it("drops list items that are not records", () => {
    const parsed = parseAnalysisCache({ character_analyses: '[null, "Margaret", 3, [], {"name":"Thomas"}]' });
    expect(parsed.chars).toEqual([{ name: "Thomas" }]);
  });

  it.each([
    ["character_analyses", "[{"],
    ["timeline_analysis", "not json"],
    ["continuity_errors", "{'single': 'quotes'}"],
    ["pov_breaks", "[1,]"],
  ])("fails as a whole when %s is not JSON", (column, value) => {
    expect(() => parseAnalysisCache({ ...rowOf(null), [column]: value })).toThrow(SyntaxError);
  });

  it("leaves the row unchanged", () => {
    const row: AnalysisRow = { character_analyses: "[]", continuity_errors: "[]" };
    const copy = { ...row };
    parseAnalysisCache(row);
    expect(row).toEqual(copy);
  });
});

describe("value readers", () => {
  it.each([
    ["Unresolved", true],
    ["UNRESOLVED", true],
    ["unresolved", true],
    ["Chapter 12", false],
    ["", false],
    [undefined, false],
    [null, false],
  ])("a thread resolved %j is open: %s", (resolved, open) => {
    expect(isOpenThread({ resolved })).toBe(open);
  });

  it.each([
    ["words", "words"],
    [12, "12"],
    [undefined, ""],
    [null, ""],
    [{ a: 1 }, ""],
    [["a"], ""],
    [true, ""],
    [Number.NaN, ""],
  ])("text(%j) is %j", (value, expected) => {
    expect(text(value)).toBe(expected);
  });

  it("textList keeps the texts of a list and nothing else", () => {
    expect(textList(["a", "", 2, null, { b: 1 }, "c"])).toEqual(["a", "2", "c"]);
    expect(textList("a, b")).toEqual([]);
  });

  it.each([
    ["deep", "deep"],
    ["structural", "structural"],
    ["standard", "standard"],
    ["Deep", "standard"],
    [undefined, "standard"],
  ])("a row of type %j is shown as %s", (type, view) => {
    expect(analysisView({ analysis_type: type })).toBe(view);
  });
});
