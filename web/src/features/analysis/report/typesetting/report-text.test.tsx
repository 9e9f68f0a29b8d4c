// @vitest-environment node
/*
 * Whole reports holding text as writers' files store it (decomposed letters, paragraphs with
 * Windows line ends, tabs, empty values, long compounds, Chinese beside Latin), written to PDF
 * and read back with poppler: every word comes back whole unless it is wider than its line, no
 * line breaks against kinsoku, a hyphen is drawn only inside a word, and every font in the file
 * is embedded.
 */
import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";
import type { AnalysisCache } from "@/lib/bridge/records";
import { reportFiles } from "../document/read-back";
import { reportText } from "../document/report-document";
import { sampleManuscript, sampleReportProps, sampleRow } from "../document/report-samples";
import { type ReportLanguage, reportStrings } from "../document/report-strings";

const writeReport = reportFiles();

const LANGUAGES = Object.keys(reportStrings) as ReportLanguage[];
const TYPES = ["standard", "deep", "structural"] as const;

/** The file's lines in drawing order, trimmed, empty ones left out (raw: poppler joins no hyphenated words). */
function lines(file: string): string[] {
  return execFileSync("pdftotext", ["-raw", "-enc", "UTF-8", file, "-"], { encoding: "utf8" })
    .split("\n")
    .map((line) => line.trim())
    .filter(Boolean);
}

function fontRows(file: string): string[] {
  return execFileSync("pdffonts", [file], { encoding: "utf8" }).trim().split("\n").slice(2);
}

/** Every text column of a row set to `text`, the way a section holds it. */
function rowHolding(language: ReportLanguage, type: string, text: string, name = text): AnalysisCache {
  const finding = JSON.stringify([{ chapter: name, quote: text, scene: text, issue: text, suggestion: text }]);
  return {
    ...sampleRow(language, type),
    full_report: text,
    character_analyses: JSON.stringify([
      { name, scene_count: 2, arc_summary: text, consistency_notes: text, key_relationships: [name] },
    ]),
    timeline_analysis: JSON.stringify({ structure: text, pacing: text, notes: text, potential_gaps: [text] }),
    plot_thread_analysis: JSON.stringify({ notes: text, threads: [{ name, introduced: name, notes: text }] }),
    dialogue_analysis: JSON.stringify([{ character: name, voice_description: text, sample_quotes: [text] }]),
    continuity_errors: finding,
    show_tell_instances: finding,
    on_the_nose_dialogue: finding,
    pacing_map: JSON.stringify([{ chapter: name, tension: "high", notes: text }]),
    thematic_analysis: JSON.stringify({ coherence_notes: text, themes: [{ name, presence: "minor", gaps: text }] }),
    dead_weight_scenes: finding,
    pov_breaks: finding,
  };
}

/**
 * Pieces of the words of `text` that poppler reads at the start or end of a line: words split
 * across two lines. Only lines holding a whole word of the text count (labels are letter-spaced).
 */
function splitWords(file: string, text: string): string[] {
  const words = new Set(text.normalize("NFC").match(/[\p{L}\p{M}]+/gu));
  const isPiece = (token: string) => !words.has(token) && [...words].some((word) => word.includes(token));
  return lines(file).flatMap((line) => {
    const tokens = line.match(/[\p{L}\p{M}]+/gu) ?? [];
    if (!tokens.some((token) => token.length > 3 && words.has(token))) return [];
    return [tokens[0]!, tokens.at(-1)!].filter(isPiece).map((piece) => `${piece} in ${line}`);
  });
}

describe("words come back whole", () => {
  const nfdNames = "Zoe\u0308 Bronte\u0308 walks through one day of her life and the harbour remembers everything. ";
  const compounds =
    "Die Charakterentwicklung der Donaudampfschifffahrtsgesellschaftskapitänin und die " +
    "Kriminalitätsbekämpfungsmaßnahmen überzeugen, aber die Geschwindigkeitsbegrenzungsüberschreitung " +
    "im Verantwortungsbewusstsein der Hauptfigur bleibt unerklärt. ";

  it.each<[string, ReportLanguage, string]>([
    ["names written with combining accents in an English report", "en", nfdNames.repeat(10).normalize("NFD")],
    ["long German compounds in justified paragraphs", "de", compounds.repeat(6)],
  ])(
    "%s",
    async (_, language, text) => {
      const file = await writeReport(sampleReportProps(language, "deep", rowHolding(language, "deep", text)), language);
      expect(splitWords(file, text)).toEqual([]);
    },
    60_000,
  );

  it("breaks a word wider than its line with a hyphen at every break", async () => {
    const word = "Rindfleischetikettierungsüberwachungsaufgabenübertragungsgesetz".repeat(2);
    const file = await writeReport(
      sampleReportProps("de", "standard", rowHolding("de", "standard", `Das ${word}.`)),
      "w",
    );
    const found = lines(file);
    const broken = found.filter((line) => /Rindfleisch|gesetz/.test(line) && /\p{L}-$/u.test(line));
    expect(broken.length).toBeGreaterThan(0);
    // Joined at their hyphens, the pieces give the word back.
    const joined = found.join("\n").replace(/(\p{L})-\n/gu, "$1");
    expect(joined).toContain(`${word}.`);
  }, 60_000);
});

describe("Chinese beside Latin", () => {
  const mixed =
    "林黛玉在港口的旧仓库里找到了那封没有寄出的信。她说「我不知道」，然后把信交给了Zoë Brontë（她的朋友）。\n" +
    "他在第三章里使用了internationalization。然后她说「Charakterentwicklung」很重要，" +
    "林黛玉和Zoë Brontë在港口见面、交换了信件（没有署名）。".repeat(3) +
    "「ちょっと待って」と彼女は言った。待ってください、と言った。".repeat(6);

  // Latin and CJK share the CJK face in a Chinese or Japanese report and sit in two faces in a
  // Latin one, where the layout may break where they meet: the same rules hold in all three.
  it.each<ReportLanguage>(["zh", "ja", "en"])(
    "in a %s report breaks no line against kinsoku and draws no stray hyphen",
    async (language) => {
      const file = await writeReport(
        sampleReportProps(language, "deep", rowHolding(language, "deep", mixed, "林黛玉")),
        `mixed-${language}`,
      );
      const wrong = lines(file).filter(
        (line) =>
          /^[。、，．」』）・ーっゃゅょッャュョ]|[「『（]$/u.test(line) ||
          /[^\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}]-$/u.test(line),
      );
      expect(wrong).toEqual([]);
      expect(splitWords(file, "internationalization Charakterentwicklung")).toEqual([]);
    },
    60_000,
  );
});

describe("every font in the file is embedded", () => {
  // Paragraphs with Windows line ends, a tab, a decomposed letter and an empty line.
  const text = "First paragraph with Zoe\u0308.\r\n\r\nSecond\tparagraph.\nThird.";
  it.each(LANGUAGES.flatMap((language) => TYPES.map((type) => [language, type] as const)))(
    "in a %s %s report whose texts hold line breaks and empty values",
    async (language, type) => {
      const row = { ...rowHolding(language, type, text, ""), full_report: `${text}\n` };
      const file = await writeReport(sampleReportProps(language, type, row), `${language}-${type}`);
      const fonts = fontRows(file);
      expect(fonts.length).toBeGreaterThan(0);
      for (const font of fonts) expect(font, font).toMatch(/ yes yes yes /);
    },
    60_000,
  );
});

describe("faces are chosen for the sections drawn", () => {
  const quote = "港口来信，她说。";
  it.each<[string, string, boolean]>([
    ["a standard report leaves out the deep findings' text", "standard", false],
    ["a deep report draws them", "deep", true],
    ["a structural report leaves them out", "structural", false],
  ])("%s", (_, type, drawn) => {
    const row = { ...sampleRow("en", type), continuity_errors: JSON.stringify([{ chapter: "1", quote }]) };
    const props = sampleReportProps("en", type, row, sampleManuscript("en"));
    expect(reportText(props).includes(quote)).toBe(drawn);
  });
});
