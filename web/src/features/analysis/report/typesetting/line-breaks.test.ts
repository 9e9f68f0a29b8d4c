/*
 * The line breaker over generated paragraphs handed over as the PDF library hands them: Thai and
 * Lao sara am decomposed, in runs of several faces, cut into words at spaces for the hyphenation
 * hook, soft hyphens dropped. Where the library may then break is read off the parts the line
 * breaker's stand-in gives it, and held against an oracle built from Unicode's own line-break
 * data (break-oracle.ts). A line's width is counted in clusters as written.
 */
import bidiFactory from "bidi-js";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { Lb, TextClasses } from "./break-classes";
import { UNICODE_CLASSES, clustersOf, complexContext, forbiddenBreak } from "./break-oracle";
import { breakableParts } from "./paragraph-parts";
import { type Fits, type WordPart, lineBreakHook, paragraphBreaks } from "./line-breaks";

const SOFT_HYPHEN = "\u00ad";
const NO_BREAK_SPACES = ["\u00a0", "\u202f", "\u2007", "\u2011", "\u2060", "\ufeff"];

/** Sara am as the library draws it, and back as written. */
const decompose = (text: string) => text.replace(/[\u0e33\u0eb3]/g, (am) => am.normalize("NFKD"));
const recompose = (text: string) => text.replace(/\u0e4d\u0e32/g, "\u0e33").replace(/\u0ecd\u0eb2/g, "\u0eb3");

/** The width of a piece in clusters, as written. */
const widthOf = (piece: string) => clustersOf(recompose(piece).replace(/ +$/, "")).length;
const fitsIn =
  (width: number): Fits =>
  (piece) =>
    widthOf(piece) <= width;

/**
 * Code points of each class that Unicode's data and the line-break package's agree on, marks
 * left out (they join the cluster before them). They differ on a few: the package's newer data
 * makes U+00AD HH, U+2012 and U+2013 BA, U+00B7 and U+0387 IS, U+FE51 CL, and Thai, Lao and other
 * SA combining marks CM; code points unassigned in Unicode 17 are in no list here.
 */
function classPool(name: keyof typeof UNICODE_CLASSES): string[] {
  const lbClass = Lb[name as keyof typeof Lb] as number;
  return UNICODE_CLASSES[name]
    .map((codePoint) => String.fromCodePoint(codePoint))
    .filter((char) => !/\p{M}/u.test(char) && new TextClasses(char).classAt(0) === lbClass);
}
const CLASSES = ["GL", "WJ", "ZW", "CL", "CP", "OP", "EX", "IS", "NS", "QU", "CJ", "SA", "BA", "BB", "HY", "B2", "IN"];
const classChar = fc.oneof(
  ...CLASSES.map((name) => fc.constantFrom(...classPool(name as keyof typeof UNICODE_CLASSES))),
);

const WORDS = [
  "Dvořák",
  "Zoë",
  "Nguyễn",
  "Ελένη",
  "Фёдор",
  "Charakterentwicklung",
  "Pneumonoultramicroscopicsilicovolcanoconiosis",
  "well-known",
  "and/or",
  "12,50",
  "Pourquoi",
  "demanda-t-il",
  "항구의",
  "오래된창고에서",
  "港口来信",
  "【重要】",
  "「ちょっと待って」",
  "『差出人』",
  "（母）",
  "きゃっ",
  "シャッター",
  "ぎゅっと",
  "人々",
  "いすゞ",
  "👍🏽",
  "👨‍👩‍👧",
];
/** Thai and Lao as written, many with sara am. */
const DICTIONARY_TEXT = [
  "ทะเลจดจำทุกสิ่งที่เราลืมไปแล้ว",
  "เขาทำงานหนักทุกวัน",
  "น้ำตาลจำนวนมาก",
  "คำถามสำคัญ",
  "ພາສາລາວ",
  "ນ້ຳຕົກຕາດ",
  "ຄຳເວົ້າ",
];

/** A word with soft hyphens between some of its letters. */
const softened = fc.tuple(fc.constantFrom(...WORDS), fc.array(fc.nat(), { maxLength: 3 })).map(([word, cuts]) => {
  const letters = clustersOf(word);
  for (const cut of cuts) letters.splice(cut % (letters.length + 1), 0, SOFT_HYPHEN);
  return letters.join("");
});

const token = fc.oneof(
  { weight: 5, arbitrary: fc.constantFrom(...WORDS) },
  { weight: 2, arbitrary: softened },
  { weight: 3, arbitrary: fc.constantFrom(...DICTIONARY_TEXT) },
  { weight: 4, arbitrary: classChar },
  { weight: 3, arbitrary: fc.constantFrom(...NO_BREAK_SPACES) },
  { weight: 1, arbitrary: fc.constantFrom(SOFT_HYPHEN, "«", "»", "“", "”", "„", "(", ")", "!", "?", ":", ";") },
);

/** A paragraph as written: tokens with a space, two or none between. */
const paragraph = fc
  .array(fc.tuple(token, fc.constantFrom("", " ", " ", "  ")), { minLength: 1, maxLength: 14 })
  .map((pairs) => pairs.map(([text, space]) => text + space).join(""));

/** Where the drawn text is cut into runs of different faces: fractions of its length. */
const runCuts = fc.array(fc.double({ min: 0, max: 1, noNaN: true }), { maxLength: 5 });

/** The library's parts before its line breaker: each run cut at spaces and given to the hook word by word. */
function libraryParts(runs: string[], hook: (word: string) => WordPart[]): WordPart[] {
  return runs.flatMap((run) =>
    run
      .split(/( +)/)
      .filter(Boolean)
      .flatMap(hook)
      .map((part) => ({ string: part.string.replaceAll(SOFT_HYPHEN, ""), hyphen: part.hyphen })),
  );
}

/**
 * Every place the library may break between the parts, with whether it draws a hyphen: between
 * two parts unless the second is a single space (a penalty), and after a blank part (a glue;
 * its best-fit fallback takes any).
 */
function libraryBreaks(parts: WordPart[]): { at: number; hyphen: boolean }[] {
  const found: { at: number; hyphen: boolean }[] = [];
  let at = 0;
  parts.forEach((part, i) => {
    at += part.string.length;
    const next = parts[i + 1];
    if (next === undefined) return;
    if (part.string.trim() === "") found.push({ at, hyphen: false });
    else if (next.string !== " ") found.push({ at, hyphen: part.hyphen !== null });
  });
  return found;
}

/** The cluster index of each offset of the drawn text that starts a cluster as written. */
function clusterIndexOf(drawn: string, written: string[]): Map<number, number> {
  const index = new Map<number, number>([[0, 0]]);
  let at = 0;
  written.forEach((cluster, i) => {
    at += decompose(cluster).length;
    index.set(at, i + 1);
  });
  expect(at).toBe(drawn.length);
  return index;
}

/** The written text's words: letters of an alphabetic script, and Thai and Lao dictionary words. */
function wordOf(written: string[]): number[] {
  const alphabetic = /^[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}\p{sc=Armenian}\p{sc=Georgian}]/u;
  const words = new Array<number>(written.length).fill(-1);
  let word = 0;
  written.forEach((cluster, i) => {
    if (alphabetic.test(cluster)) words[i] = i > 0 && alphabetic.test(written[i - 1]!) ? words[i - 1]! : ++word;
  });
  const indexAt = new Map<number, number>();
  let at = 0;
  written.forEach((cluster, i) => {
    indexAt.set(at, i);
    at += cluster.length;
  });
  for (const { index, segment } of new Intl.Segmenter("th", { granularity: "word" }).segment(written.join(""))) {
    word++;
    const from = indexAt.get(index);
    const to = indexAt.get(index + segment.length) ?? written.length;
    if (from !== undefined) for (let i = from; i < to; i++) if (complexContext(written[i]!)) words[i] = word;
  }
  return words;
}

const bidi = bidiFactory();
const mirrored = (text: string) =>
  text
    .split("")
    .map((unit) => bidi.getMirroredCharacter(unit) ?? unit)
    .join("");

function checkParagraph(source: string, cuts: number[], rightToLeft: boolean[], width: number): void {
  const fits = fitsIn(width);
  const writtenText = source.replaceAll(SOFT_HYPHEN, "");
  const written = clustersOf(writtenText);
  const drawnSource = decompose(source);
  const edges = [...new Set(cuts.map((cut) => Math.floor(cut * drawnSource.length)))]
    .filter(
      (at) =>
        at > 0 &&
        !/[\udc00-\udfff]/.test(drawnSource[at]!) &&
        !/\u0e4d\u0e32|\u0ecd\u0eb2/.test(drawnSource.slice(at - 1, at + 1)),
    )
    .sort((a, b) => a - b);
  // Runs set right to left have their brackets and quotes mirrored, as the library does.
  const runs = [0, ...edges].map((start, i) => {
    const text = drawnSource.slice(start, [...edges, drawnSource.length][i]);
    return rightToLeft[i % rightToLeft.length] ? { text: mirrored(text), bidiLevel: 1 } : { text, bidiLevel: 0 };
  });
  const handed = libraryParts(
    runs.map(({ text }) => text),
    lineBreakHook(fits),
  );
  const drawn = handed.map((part) => part.string).join("");
  let offset = 0;
  const levels = runs.map(({ text, bidiLevel }) => {
    const start = offset;
    offset += text.replaceAll(SOFT_HYPHEN, "").length;
    return { start, end: offset, attributes: { bidiLevel } };
  });
  const parts = breakableParts(drawn, handed, levels, fits);

  // Every cluster comes back, in order.
  expect(parts.map((part) => part.string).join("")).toBe(drawn);
  const unmirrored = levels.map(({ start, end, attributes }) => {
    const text = drawn.slice(start, end);
    return attributes.bidiLevel === 1 ? mirrored(text) : text;
  });
  expect(clustersOf(recompose(unmirrored.join("")))).toEqual(written);

  const index = clusterIndexOf(drawn, written);
  const softHyphens = new Set<number>();
  let at = 0;
  for (const char of source) {
    if (char === SOFT_HYPHEN) softHyphens.add(at);
    else at += decompose(char).length;
  }
  const words = wordOf(written);
  for (const { at, hyphen } of libraryBreaks(parts)) {
    const k = index.get(at);
    const shown = `${written.slice(0, k).join("")}|${written.slice(k ?? 0).join("")}`;
    expect(k, `a break inside a cluster: ${shown}`).toBeDefined();
    const reason = forbiddenBreak(written, k!);
    expect(reason, `${reason} at ${shown}`).toBeNull();
    if (softHyphens.has(at)) {
      // After a space, a soft hyphen draws nothing.
      expect(hyphen, `hyphen ${hyphen} at a soft hyphen: ${shown}`).toBe(written[k! - 1] !== " ");
      continue;
    }
    const inWord = words[k! - 1] !== -1 && words[k! - 1] === words[k!];
    const alphabetic = inWord && !complexContext(written[k!]!);
    expect(hyphen, `hyphen ${hyphen} at ${shown}`).toBe(alphabetic);
    if (!inWord) continue;
    // A word is broken only when it, with what clings to it, is wider than the line.
    let start = k! - 1;
    while (
      start > 0 &&
      (forbiddenBreak(written, start) !== null || (words[start] !== -1 && words[start] === words[start - 1]))
    )
      start--;
    let end = k! + 1;
    while (
      end < written.length &&
      (forbiddenBreak(written, end) !== null || (words[end] !== -1 && words[end] === words[end - 1]))
    )
      end++;
    const around = written.slice(start, end).join("");
    expect(fits(around), `${around} fits ${width} clusters but is broken: ${shown}`).toBe(false);
  }
}

describe("the line breaker", () => {
  it("breaks only where Unicode's rules allow, keeps clusters in order and words that fit whole", () => {
    const rightToLeft = fc.array(fc.boolean(), { minLength: 1, maxLength: 6 });
    fc.assert(fc.property(paragraph, runCuts, rightToLeft, fc.integer({ min: 2, max: 40 }), checkParagraph), {
      seed: 3838,
      numRuns: 2000,
    });
  });

  // "|" marks a break, "~|" one that draws a hyphen.
  it.each<[string, string, number, string]>([
    [
      "French no-break spaces",
      "«\u00a0Pourquoi\u00a0?\u00a0» demanda-t-il.",
      40,
      "«\u00a0Pourquoi\u00a0?\u00a0» |demanda-|t-|il.",
    ],
    ["narrow no-break spaces", "Elle\u202f: «\u202fsi\u202f» !", 40, "Elle\u202f: |«\u202fsi\u202f» !"],
    ["brackets of JIS X 4051", "【重要】港」", 40, "【重|要】|港」"],
    ["small kana and the prolonged sound mark", "きゃっシャッター", 40, "きゃっ|シャッ|ター"],
    ["Thai words", decompose("เขาทำงานหนัก"), 40, decompose("เขา|ทำงาน|หนัก")],
    ["a Thai word wider than the line", decompose("ทำงาน"), 3, decompose("ทำ|ง|า|น")],
    ["a word that fits", "Dvořák", 6, "Dvořák"],
    ["a word wider than the line", "abcdef", 3, "a~|b~|c~|d~|e~|f"],
    ["digits in a word wider than the line", "abc123def", 3, "abc|1|2|3|def"],
    ["a hyphen", "well-known", 40, "well-|known"],
    ["Korean", "항구의 오래된창고에서", 40, "항구의 |오래된창고에서"],
  ])("%s: %s in a line of %i clusters breaks as %s", (_, text, width, expected) => {
    const breaks = paragraphBreaks(text, fitsIn(width));
    let shown = "";
    let from = 0;
    for (const { at, hyphen } of breaks) {
      shown += text.slice(from, at) + (hyphen ? "~|" : "|");
      from = at;
    }
    expect(shown + text.slice(from)).toBe(expected);
  });

  // Long paragraphs are segmented in pieces cut at spaces: the segmenter slows down sharply on
  // long texts.
  it("breaks a long Thai paragraph between the same dictionary words as segmented whole", () => {
    const written = `${DICTIONARY_TEXT.slice(0, 4).join("")} `.repeat(400);
    // Each word, and a line breaks after the space that ends a sentence.
    const words = new Intl.Segmenter("th", { granularity: "word" }).segment(written);
    const starts = Array.from(words, ({ index, segment }) => (segment === " " ? index + 1 : index));
    const expected = [...new Set(starts)].filter((at) => at > 0 && at < written.length);
    const drawn = decompose(written);
    const breaks = paragraphBreaks(drawn, fitsIn(40));
    expect(breaks.map(({ at }) => recompose(drawn.slice(0, at)).length)).toEqual(expected);
  });

  it("breaks at a soft hyphen with a hyphen, also where the word fits", () => {
    const breaks = paragraphBreaks("Wortbruch", fitsIn(40), [4]);
    expect(breaks).toEqual([{ at: 4, hyphen: true }]);
  });
});
