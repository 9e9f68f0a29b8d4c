// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { AnalysisCache } from "@/lib/bridge/records";
import { pdfPages, reportFiles, squash } from "./read-back";
import { type ReportDocumentProps, metaLine, sceneCount, reportSections } from "./report-document";
import { sampleManuscript, sampleReportProps, sampleRow } from "./report-samples";
import { reportStrings } from "./report-strings";

const EMPTY_SECTIONS: Partial<AnalysisCache> = {
  character_analyses: null,
  timeline_analysis: null,
  dialogue_analysis: null,
  plot_thread_analysis: null,
  full_report: null,
  continuity_errors: null,
  show_tell_instances: null,
  on_the_nose_dialogue: null,
  pacing_map: null,
  thematic_analysis: null,
  dead_weight_scenes: null,
  pov_breaks: null,
};

function props(type: string, columns: Partial<AnalysisCache> = {}): ReportDocumentProps {
  return sampleReportProps("en", type, { ...sampleRow("en", type), ...EMPTY_SECTIONS, ...columns });
}

const writeReport = reportFiles();

/** The report's pages as poppler reads them, without white space. */
async function pages(p: ReportDocumentProps): Promise<string[]> {
  return pdfPages(await writeReport(p, "report")).map(squash);
}

describe("sections", () => {
  const findings = JSON.stringify([{ chapter: "Chapter 1", quote: "q", issue: "i", suggestion: "s" }]);
  const voices = JSON.stringify([{ character: "Anna" }]);
  it.each<[string, string, Partial<AnalysisCache>, string[]]>([
    ["an empty standard row", "standard", {}, []],
    [
      "a standard row holding voices and findings",
      "standard",
      { dialogue_analysis: voices, continuity_errors: findings },
      [],
    ],
    ["an empty deep row", "deep", {}, ["continuity", "showTell", "onTheNose"]],
    [
      "a deep row holding structural parts",
      "deep",
      { pacing_map: '[{"chapter":"1"}]', pov_breaks: findings, thematic_analysis: "{}" },
      ["continuity", "showTell", "onTheNose"],
    ],
    ["an empty structural row", "structural", {}, ["deadWeight", "povBreaks"]],
    [
      "a structural row holding deep findings",
      "structural",
      { continuity_errors: findings, dialogue_analysis: voices },
      ["dialogue", "deadWeight", "povBreaks"],
    ],
    ["plot notes without threads", "standard", { plot_thread_analysis: '{"notes":"n"}' }, ["plot"]],
    ["a plot with neither notes nor threads", "standard", { plot_thread_analysis: '{"notes":"","threads":[]}' }, []],
    ["an unknown type", "weird", { continuity_errors: findings, full_report: "All good." }, ["overall"]],
  ])("%s shows %j", (_, type, columns, expected) => {
    expect(reportSections(props(type, columns))).toEqual(expected);
  });
});

describe("sceneCount", () => {
  it.each([
    [1, 1],
    [0, 0],
    [null, 0],
    [undefined, 0],
    [-3, 0],
    ["abc", 0],
    [2.9, 2],
    ["4", 4],
    [Number.NaN, 0],
  ])("%j gives %i", (value, n) => {
    expect(sceneCount(value)).toBe(n);
  });
});

describe("metaLine", () => {
  const en = reportStrings.en;
  const date = new Date(2026, 11, 14, 12);
  const marks = { space: " ", dot: "  ·  ", arrow: " → " };
  const base = { title: "T", author: "Ann Lee", word_count: 60000, language_code: "en" };
  it.each([
    ["all parts", base, "Ann Lee  ·  60,000 words  ·  EN  ·  Generated December 14, 2026"],
    ["no author, no words", { ...base, author: "", word_count: 0 }, "EN  ·  Generated December 14, 2026"],
    ["no language", { ...base, author: null, word_count: null, language_code: null }, "Generated December 14, 2026"],
    [
      "German digits and date",
      { ...base, language_code: "de-DE" },
      "Ann Lee  ·  60.000 words  ·  DE-DE  ·  Generated 14. Dezember 2026",
    ],
    [
      "Brazilian code",
      { ...base, language_code: "pt-BR" },
      "Ann Lee  ·  60.000 words  ·  PT-BR  ·  Generated 14 de dezembro de 2026",
    ],
  ])("%s", (_, manuscript, expected) => {
    expect(metaLine(manuscript, en, date, marks)).toBe(expected);
  });

  it("fails on a language code that is not a language tag", () => {
    expect(() => metaLine({ ...base, language_code: "not a tag!" }, en, date, marks)).toThrow(RangeError);
  });
});

describe("the rendered report", () => {
  it("is a single page with the header and footer when nothing is shown", async () => {
    const read = await pages(props("standard"));
    expect(read).toHaveLength(1);
    expect(read[0]).toContain(squash("QUORVEL · EDITORIAL REPORT · STANDARD ANALYSIS"));
    expect(read[0]).toMatch(/Quorvel·TheHarbourLetters1\/1$/);
  });

  it("starts the first section on page 2 when there is no summary", async () => {
    const read = await pages(props("standard", { timeline_analysis: '{"structure":"Linear"}' }));
    expect(read).toHaveLength(2);
    expect(read[0]).not.toContain("TIMELINE");
    expect(read[1]).toContain(squash("TIMELINE & STRUCTURE STRUCTURE Linear PACING"));
  });

  it("writes the empty note on each deep finding page without findings", async () => {
    const read = await pages(props("deep", { full_report: "Fine." }));
    expect(read).toHaveLength(4);
    for (const page of read.slice(1)) expect(page).toContain("Nonefound.");
  });

  it("draws badges, tension words and flags by their exact values", async () => {
    const read = await pages(
      props("structural", {
        plot_thread_analysis: JSON.stringify({
          threads: [
            { name: "Loud", introduced: "Ch 1", resolved: "UNRESOLVED" },
            { name: "Quiet", introduced: "Ch 2" },
          ],
        }),
        pacing_map: JSON.stringify([
          { chapter: "One", tension: "High", flag: "Sag" },
          { chapter: "Two", tension: "medium", flag: "rush" },
        ]),
        character_analyses: JSON.stringify([
          { name: "Anna", scene_count: 1 },
          { name: "Ben", scene_count: "abc", first_appearance: "Ch 3" },
        ]),
      }),
    );
    const [, characters, plot, pacing] = read;
    expect(characters).toContain(squash("Anna 1 scene · — → — Ben 0 scenes · Ch 3 → —"));
    expect(plot).toContain(squash("Loud OPEN Introduced: Ch 1 Quiet RESOLVED Introduced: Ch 2 · Resolved: — Quorvel"));
    // Poppler reads the right-hand tension words after the row texts.
    expect(pacing).toContain(squash("One Two · RUSH"));
    expect(pacing).toContain("LOWMEDIUM");
    expect(pacing).not.toMatch(/HIGH|SAG/);
  });

  it.each([
    ["en", (i: number) => `word${i} `],
    ["zh", (i: number) => `第${i}句话很长。`],
  ] as const)("lets a %s card taller than a page split instead of losing its text", async (language, piece) => {
    // End markers without a hyphen: poppler joins a word broken after one.
    const filler = (n: number, prefix: string) => Array.from({ length: n }, (_, i) => `${prefix}${piece(i)}`).join("");
    const read = await pages(
      sampleReportProps(language, "standard", {
        ...sampleRow(language, "standard"),
        ...EMPTY_SECTIONS,
        character_analyses: JSON.stringify([
          { name: "Anna", scene_count: 3, arc_summary: `${filler(900, "a")}ARC_END` },
        ]),
        plot_thread_analysis: JSON.stringify({ threads: [{ name: "Long", notes: `${filler(700, "t")}THREAD_END` }] }),
      }),
    );
    const all = read.join("");
    for (const marker of [piece(0), piece(450), `${piece(899)}ARC_END`, `t${piece(350)}`, `${piece(699)}THREAD_END`]) {
      expect(all).toContain(squash(marker));
    }
  });

  it("keeps a card that fits whole, moving it to the next page", async () => {
    const medium = Array.from({ length: 160 }, (_, i) => `w${i}`).join(" ");
    const chars = Array.from({ length: 5 }, (_, i) => ({
      name: `Person${i}`,
      scene_count: 2,
      arc_summary: `${medium} END${i}`,
    }));
    const read = await pages(props("standard", { character_analyses: JSON.stringify(chars) }));
    for (let i = 0; i < 5; i++) {
      const holding = read.filter((page) => page.includes(`Person${i}`) || page.includes(`END${i}`));
      expect(holding, `Person${i}`).toHaveLength(1);
    }
  });

  it("uses the manuscript's own digits and date even when its strings fall back to English", async () => {
    const read = await pages(
      sampleReportProps(
        "en",
        "standard",
        { ...sampleRow("en", "standard"), ...EMPTY_SECTIONS },
        { ...sampleManuscript("en"), language_code: "nl" },
      ),
    );
    expect(read[0]).toContain(squash("84.250 words · NL · Generated 14 december 2026"));
  });
});
