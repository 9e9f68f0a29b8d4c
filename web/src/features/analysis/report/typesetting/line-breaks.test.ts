/*
 * The line breaker over generated paragraphs in every script a report holds, composed and
 * decomposed, with stacked marks, emoji sequences, CJK punctuation and long words. The line's
 * width is counted in clusters, so whether a piece fits is plain to see.
 */
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { type WordPart, breakWord, joinForbiddenBreaks } from "./line-breaks";

const segmenter = new Intl.Segmenter(undefined, { granularity: "grapheme" });
const clustersOf = (text: string) => Array.from(segmenter.segment(text), ({ segment }) => segment);

const WORDS = [
  "Zoë",
  "Brontë",
  "façade",
  "Nguyễn",
  "Thị",
  "Ελένη",
  "Παπαδοπούλου",
  "Иван",
  "Фёдор",
  "Charakterentwicklung",
  "Donaudampfschifffahrtsgesellschaftskapitän",
  "достопримечательностями",
  "Pneumonoultramicroscopicsilicovolcanoconiosis",
  "internationalization",
  "well-known",
  "and/or",
  "1,234",
  "שָׁלוֹם",
  "البحر",
  "ทะเลจดจำทุกสิ่ง",
  "अनुराधा",
  "항구의",
  "오래된창고에서",
  "港口来信",
  "林黛玉",
  "ちょっと待って",
  "シャッター",
  "きゃっ",
  "👍🏽",
  "👨‍👩‍👧",
  "🇯🇵",
  "❤️",
];
const PUNCTUATION = [
  "。",
  "、",
  "，",
  "」",
  "』",
  "）",
  "・",
  "ー",
  "「",
  "『",
  "（",
  ",",
  ".",
  "!",
  "?",
  "“",
  "”",
  "«",
  "»",
];
const MARKS = Array.from({ length: 0x70 }, (_, i) => String.fromCodePoint(0x300 + i));

/** A letter with one to three combining marks, most of which have no composed form. */
const markedLetter = fc
  .tuple(
    fc.constantFrom("a", "e", "q", "s", "ω", "и"),
    fc.array(fc.constantFrom(...MARKS), { minLength: 1, maxLength: 3 }),
  )
  .map(([base, marks]) => base + marks.join(""));

const piece = fc.oneof(
  { weight: 6, arbitrary: fc.constantFrom(...WORDS) },
  { weight: 2, arbitrary: fc.constantFrom(...PUNCTUATION) },
  { weight: 1, arbitrary: markedLetter },
);

/** A stretch between spaces, as the library hands it over, in either normal form. */
const stretch = fc
  .tuple(fc.array(piece, { minLength: 1, maxLength: 6 }), fc.constantFrom("NFC", "NFD"))
  .map(([pieces, form]) => pieces.join("").normalize(form));

const paragraph = fc.array(stretch, { minLength: 1, maxLength: 8 });

/** Closing marks, prolonged sound marks and small kana start no line; opening marks end none. */
const NO_START = /^[、。，．」』）・ーぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?”»]/u;
const NO_END = /[「『（“«]$/u;
const ALPHABETIC = /^[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}]/u;
const isLetter = (cluster: string | undefined) => cluster !== undefined && ALPHABETIC.test(cluster);

interface Cut {
  /** Index of the first cluster after the cut. */
  at: number;
  hyphen: boolean;
}

function cutsOf(parts: WordPart[]): Cut[] {
  const cuts: Cut[] = [];
  let at = 0;
  parts.slice(0, -1).forEach((part) => {
    at += clustersOf(part.string).length;
    cuts.push({ at, hyphen: part.hyphen !== null });
  });
  return cuts;
}

/** The alphabetic word around a cut between two letters, with what clings to it through breaks kinsoku forbids. */
function wordAround(clusters: string[], at: number): string {
  const forbidden = (i: number) => NO_START.test(clusters[i] ?? "") || NO_END.test(clusters[i - 1] ?? "");
  let start = at;
  while (start > 0 && (isLetter(clusters[start - 1]) || forbidden(start))) start--;
  let end = at;
  while (end < clusters.length && (isLetter(clusters[end]) || forbidden(end))) end++;
  return clusters.slice(start, end).join("");
}

/**
 * `next`: the first cluster of the text that follows the stretch without a space (another face
 * or script), where the library may also break.
 */
function checkStretch(text: string, width: number, next?: string): void {
  const fits = (piece: string) => clustersOf(piece).length <= width;
  const parts = breakWord(text, fits, next === undefined ? undefined : [next]);
  const clusters = clustersOf(text);
  const end = parts.at(-1)!;
  if (next !== undefined && isLetter(clusters.at(-1)) && isLetter(next)) {
    expect(end.hyphen, `a break between ${text} and ${next} draws a hyphen`).toBe("-");
  }
  // Every cluster comes back, in order, and no part splits one.
  expect(parts.map((part) => part.string).join("")).toBe(text);
  expect(parts.flatMap((part) => clustersOf(part.string))).toEqual(clusters);
  for (const { at, hyphen } of cutsOf(parts)) {
    const before = clusters[at - 1]!;
    const after = clusters[at]!;
    expect(NO_START.test(after), `line starts with ${after} in ${text}`).toBe(false);
    expect(NO_END.test(before), `line ends with ${before} in ${text}`).toBe(false);
    if (isLetter(before) && isLetter(after)) {
      expect(hyphen, `no hyphen at ${before}|${after} in ${text}`).toBe(true);
      const word = wordAround(clusters, at);
      expect(fits(word), `${word} fits ${width} clusters but is broken`).toBe(false);
    }
  }
}

describe("breakWord", () => {
  it("keeps clusters whole and in order, obeys kinsoku, and hyphenates only words wider than the line", () => {
    fc.assert(
      fc.property(
        paragraph,
        fc.integer({ min: 3, max: 40 }),
        fc.option(fc.constantFrom(...PUNCTUATION, ...WORDS.map((word) => clustersOf(word)[0]!))),
        (stretches, width, next) => {
          stretches.forEach((text, i) =>
            checkStretch(text, width, i === stretches.length - 1 ? (next ?? undefined) : undefined),
          );
        },
      ),
      { seed: 3232, numRuns: 400 },
    );
  });

  it.each<[string, string, "-" | null]>([
    ["待", "っ", null],
    ["说「", "C", null],
    ["internationalization", "林", null],
    ["Zo", "ë", "-"],
  ])("%s followed by %s in another face ends with a break drawing %s", (text, next, hyphen) => {
    expect(breakWord(text, () => true, [next]).at(-1)!.hyphen).toBe(hyphen);
  });

  // "|" marks a break, "~|" a break that draws a hyphen.
  it.each<[string, number, string]>([
    ["Charakterentwicklung,", 30, "Charakterentwicklung,"],
    ["Zoe\u0308,", 4, "Zoe\u0308,"],
    ["使用了internationalization。", 40, "使|用|了|internationalization。"],
    ["港口」來信", 40, "港|口」|來|信"],
    ["well-known", 40, "well-|known"],
    ["abc123def", 3, "abc|1|2|3|def"],
    ["abcdef", 3, "a~|b~|c~|d~|e~|f"],
    ["항구의 ", 40, "항구의 "],
  ])("%s in a line of %i clusters breaks as %s", (text, width, expected) => {
    const parts = breakWord(text, (piece) => clustersOf(piece).length <= width);
    const shown = parts.map(
      (part, i) => part.string + (i === parts.length - 1 ? "" : part.hyphen === null ? "|" : "~|"),
    );
    expect(shown.join("")).toBe(expected);
  });
});

describe("joinForbiddenBreaks", () => {
  // Stretches meet with a space between or, where the face or script changes, without one.
  const paragraphParts = fc.array(fc.tuple(stretch, fc.boolean()), { minLength: 1, maxLength: 8 });

  it("leaves no break kinsoku forbids where stretches meet, and adds none", () => {
    fc.assert(
      fc.property(paragraphParts, fc.integer({ min: 3, max: 40 }), (stretches, width) => {
        const fits = (piece: string) => clustersOf(piece).length <= width;
        const parts = stretches.flatMap(([text, spaced]) => [
          ...breakWord(text, fits),
          ...(spaced ? [{ string: " ", hyphen: null }] : []),
        ]);
        const offsets = (list: WordPart[]) =>
          list.slice(0, -1).map(
            (_, i) =>
              list
                .slice(0, i + 1)
                .map((p) => p.string)
                .join("").length,
          );
        const joined = joinForbiddenBreaks(parts);
        expect(joined.map((part) => part.string).join("")).toBe(parts.map((part) => part.string).join(""));
        const before = new Set(offsets(parts));
        for (const at of offsets(joined)) expect(before.has(at)).toBe(true);
        joined.slice(1).forEach((part, i) => {
          const previous = joined[i]!;
          if (part.string.trim() === "" || previous.string.trim() === "") return;
          expect(NO_START.test(clustersOf(part.string)[0]!), `line starts with ${part.string}`).toBe(false);
          expect(NO_END.test(clustersOf(previous.string).at(-1)!), `line ends with ${previous.string}`).toBe(false);
        });
      }),
      { seed: 3232, numRuns: 400 },
    );
  });

  it("keeps the hyphen of a joined part's end", () => {
    const joined = joinForbiddenBreaks([
      { string: "待", hyphen: null },
      { string: "っ", hyphen: "-" },
      { string: "て", hyphen: null },
    ]);
    expect(joined).toEqual([
      { string: "待っ", hyphen: "-" },
      { string: "て", hyphen: null },
    ]);
  });
});
