// @vitest-environment node
/*
 * Where lines break on the page. A report's overall text repeats a paragraph with 0, 1, 2, …
 * filler letters before it, so that a line's end falls at every place in the paragraph; the
 * report is written to PDF and read back with poppler, and each line is found in its paragraph,
 * which gives the place where it broke. At none may Unicode's rules forbid a break
 * (break-oracle.ts), none splits a Thai dictionary word, and no line of the file starts or ends
 * where those rules forbid.
 */
import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";
import { badLineEdge, clustersOf, complexContext, forbiddenBreak } from "./break-oracle";
import { reportFiles } from "../document/read-back";
import { sampleReportProps, sampleRow } from "../document/report-samples";
import type { ReportLanguage } from "../document/report-strings";

const writeReport = reportFiles();

/** U+00A0 and U+202F before ! ? : ; » and after «, as French word processors type them. */
const FRENCH =
  "«\u00a0Pourquoi\u00a0?\u00a0» demanda-t-il. Elle répondit\u202f: «\u202fParce que\u202f!\u202f» " +
  "Puis, plus bas\u00a0; «\u00a0Vraiment\u00a0?\u00a0» — oui\u00a0! Il ajouta\u00a0: «\u202fNon\u202f», " +
  "et elle\u202f; «\u00a0si\u00a0».";
const JAPANESE =
  "【重要】港の倉庫で見つけた手紙には『差出人』の名前がなかった（母はなぜ心を変えたのか）。" +
  "「ちょっと待って」と彼女は言った。きゃっ、と叫んだ少女はぎゅっと手紙を握りしめ、" +
  "シャッターの音をそっと聞いた。〖付記〗人々は「ええ、ぁぃぅぇぉっゃゅょ」と言った。" +
  "【Note】第3章の【Zoë】と『Charter』（2024年）に、「OK」とだけ書いた。";
const THAI =
  "Somchai writes: ทะเลจดจำทุกสิ่งที่เราลืมไปแล้วและคลื่นจะนำมันกลับมาหาเราเสมอ " +
  "เขาทำงานหนักทุกวันในวันที่เราไม่ทันตั้งตัวและไม่มีใครอยู่ข้างกาย and then he leaves.";
/** Words whose letters come from two faces: Charter has neither the Greek nor the Cyrillic. */
const MIXED =
  "Antonín Dvořák wrote ΩmegaPoint and Ελένηs letters; Łukasz Żółć read ЖукovSky, " +
  "AlphaΒήτα, Πapadopoulos and Фёдорovich aloud, and nobody broke a word that fits.";
const GERMAN =
  "Der Eintritt kostet 12,50\u00a0€ (ermäßigt 8\u202f€), Zimmer №\u00a07 liegt ≈\u00a03\u00a0km " +
  "entfernt, und 2\u00a0≠\u00a03 — „Bis bald“, schreibt Käthe; die Miete beträgt 1.250\u00a0€ im Monat.";

/**
 * The paragraph with 0 to count - 1 filler letters before it, as a word of their own in
 * alphabetic text (a narrow letter: the shift is finer) and without a space in Japanese.
 */
const shifted = (paragraph: string, filler: string, count: number) =>
  Array.from({ length: count }, (_, i) => (i === 0 ? "" : filler.repeat(i) + (filler === "i" ? " " : "")) + paragraph);

/** The file's lines in drawing order (raw: poppler joins no hyphenated words). */
function lines(file: string): string[] {
  return execFileSync("pdftotext", ["-raw", "-enc", "UTF-8", file, "-"], { encoding: "utf8" })
    .split("\n")
    .map((line) => line.trim())
    .filter(Boolean);
}

/** A line as read back, as written: no spaces, ligatures apart, Thai sara am whole. */
const readBack = (line: string) =>
  line
    .replace(/[\ufb00-\ufb06]/g, (ligature) => ligature.normalize("NFKC"))
    .replace(/\s+/gu, "")
    .replace(/\u0e4d\u0e32/g, "\u0e33");

/** Characters of the source that may read back as nothing: spaces, joiners, signs a face lacks. */
const unread = (char: string) => /[\s\p{Cf}\p{S}]/u.test(char);

/**
 * Where `line` ends if it continues `paragraph` from `from`, or -1. A hyphen the layout drew at
 * a break reads back at the line's end.
 */
function lineEnd(line: string, paragraph: string, from: number): number {
  const chars = Array.from(readBack(line));
  let at = from;
  for (let i = 0; i < chars.length; i++) {
    while (at < paragraph.length && unread(paragraph[at]!) && paragraph[at] !== chars[i]) at++;
    if (paragraph.startsWith(chars[i]!, at)) at += chars[i]!.length;
    else if (!(i === chars.length - 1 && chars[i] === "-")) return -1;
  }
  return at;
}

/** Each paragraph's breaks as offsets into it, found by reading its lines in order. */
function breaksOf(file: string, paragraphs: string[]): number[][] {
  const breaks: number[][] = paragraphs.map(() => []);
  let paragraph = 0;
  let at = 0;
  for (const line of lines(file)) {
    if (paragraph === paragraphs.length) break;
    const text = paragraphs[paragraph]!;
    // Lines that are not the paragraph's (labels, a page's footer) are passed over.
    const end = lineEnd(line, text, at);
    if (end === -1) continue;
    at = end;
    while (at < text.length && /\s/u.test(text[at]!)) at++;
    if (Array.from(text.slice(at)).every(unread)) {
      paragraph++;
      at = 0;
    } else {
      breaks[paragraph]!.push(at);
    }
  }
  expect(paragraph, "every paragraph read back").toBe(paragraphs.length);
  return breaks;
}

const dictionary = new Intl.Segmenter("th", { granularity: "word" });
/** Letters of the scripts the layout hyphenates: no word of these paragraphs is wider than a line. */
const ALPHABETIC = /^[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}]/u;

/** What is wrong with a break of `paragraph` at `at`, or null. */
function wrongBreak(paragraph: string, at: number): string | null {
  const clusters = clustersOf(paragraph);
  let k = 0;
  for (let offset = 0; offset < at; k++) offset += clusters[k]!.length;
  const shown = `${paragraph.slice(Math.max(0, at - 12), at)}|${paragraph.slice(at, at + 12)}`;
  if (clusters.slice(0, k).join("").length !== at) return `inside a cluster: ${shown}`;
  const rule = forbiddenBreak(clusters, k);
  if (rule !== null) return `${rule}: ${shown}`;
  if (ALPHABETIC.test(clusters[k - 1]!) && ALPHABETIC.test(clusters[k]!)) return `inside a word: ${shown}`;
  if (complexContext(clusters[k - 1]!) && complexContext(clusters[k]!)) {
    const words = Array.from(dictionary.segment(paragraph), ({ index }) => index);
    if (!words.includes(at)) return `inside a dictionary word: ${shown}`;
  }
  return null;
}

describe("line breaks read back from the page", () => {
  it.each<[string, ReportLanguage, string, string, number]>([
    ["French with no-break spaces", "fr", FRENCH, "i", 150],
    ["Japanese with brackets and small kana", "ja", JAPANESE, "字", 45],
    ["Thai prose in an English report", "en", THAI, "i", 150],
    ["a German report with prices and signs", "de", GERMAN, "i", 150],
    ["words with letters from two faces in an English report", "en", MIXED, "i", 150],
  ])(
    "%s break only where a line may",
    async (name, language, paragraph, filler, count) => {
      const paragraphs = shifted(paragraph, filler, count);
      const row = { ...sampleRow(language, "standard"), full_report: paragraphs.join("\n") };
      const file = await writeReport(sampleReportProps(language, "standard", row), name);
      const wrong = breaksOf(file, paragraphs).flatMap((at, i) =>
        at.map((offset) => wrongBreak(paragraphs[i]!, offset)).filter((why) => why !== null),
      );
      expect(wrong).toEqual([]);
      const edges = lines(file).map((line) => [line, badLineEdge(line)]);
      expect(edges.filter(([, why]) => why !== null)).toEqual([]);
    },
    120_000,
  );
});

describe("line-separating controls", () => {
  const words = ["next", "vertical", "feed", "line", "paragraph", "end"];
  const text = "next\u0085vertical\u000bfeed\u000cline\u2028paragraph\u2029end";

  it("end a line in a text kept as lines, and stand as a space in one of words", async () => {
    const row = {
      ...sampleRow("en", "deep"),
      full_report: text,
      character_analyses: JSON.stringify([{ name: text, scene_count: 2, arc_summary: "", key_relationships: [] }]),
    };
    const file = await writeReport(sampleReportProps("en", "deep", row), "controls");
    const read = lines(file);
    const tokens = read.flatMap((line) => line.split(/\s+/u));
    expect(read).toEqual(expect.arrayContaining(words));
    for (const word of words) expect(tokens.filter((token) => token === word).length, word).toBeGreaterThanOrEqual(2);
    expect(tokens.filter((token) => /^(next|vertical|feed|line|paragraph)\p{L}/u.test(token))).toEqual([]);
  }, 60_000);
});
