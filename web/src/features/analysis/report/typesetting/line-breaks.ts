/*
 * Where the report's lines may break, for the PDF library's hyphenation hook. The library hands
 * over each stretch of text between spaces (within one face and script), exactly as it draws it,
 * and breaks only between the parts it gets back, drawing a hyphen at a break unless a part says
 * otherwise.
 *
 * - A break falls only between grapheme clusters: a letter and its marks, an emoji with its
 *   modifiers and joiners always stay on one line.
 * - Unicode line breaking (UAX #14) gives the opportunities: between ideographs and kana, after a
 *   hyphen or a slash. None of these draws a hyphen.
 * - Kinsoku holds for every break: no line starts with a closing mark, a prolonged sound mark or
 *   a small kana (。、」）・ー ぁ), none ends with an opening one (「（). Where two stretches meet
 *   without a space, the library's line breaker stand-in joins them (joinForbiddenBreaks).
 * - Korean breaks between words only, as its writers expect.
 * - Thai and the other scripts written without spaces break between dictionary words.
 * - A piece between these opportunities that is wider than the line on its own is broken between
 *   its clusters, so it never runs off the page; an alphabetic word inside it is broken only when
 *   it is wider than the line by itself, and a hyphen is drawn there.
 */
import { LineBreaker } from "linebreak";
import { clusterStarts, lastCluster } from "./clusters";

export interface WordPart {
  string: string;
  /** A break after this part draws a hyphen (and costs one), or not (and is free). */
  hyphen: "-" | null;
}

/** Whether a piece of text, alone, fits on one line of the text being laid out. */
export type Fits = (piece: string) => boolean;

const HANGUL = /^\p{sc=Hangul}/u;
const HANGUL_END = /\p{sc=Hangul}\p{M}*$/u;
const DICTIONARY_SCRIPT = /[\p{sc=Thai}\p{sc=Lao}\p{sc=Khmer}\p{sc=Myanmar}]/u;
const ALPHABETIC_LETTER = /^[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}\p{sc=Armenian}\p{sc=Georgian}]/u;
const SOFT_HYPHEN = "\u00ad";

/** Marks a line may not start with (closing marks, prolonged sound and iteration marks, small kana). */
export const NO_LINE_START =
  /^[、。，．,.:;?!：；？！」』）)\]］｝}〕〉》〗〙〛〟’”»›‐゠–〜～・･ーｰ゛゜ゝゞヽヾ々〻ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰ-ㇿｧ-ｯ%％‰]/u;
/** Marks a line may not end with (opening brackets and quotes). */
export const NO_LINE_END = /[「『（([［｛{〔〈《〖〘〚〝‘“«‹]$/u;

/** A word of letters and digits with the quotes and punctuation that cling to it: no break inside. */
const PLAIN_WORD =
  /^[“‘("']?[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}\p{sc=Armenian}\p{sc=Georgian}\p{sc=Hebrew}\p{sc=Arabic}\p{M}\p{N}]+[,.;:’”')"]*$/u;

const dictionaryWords = new Intl.Segmenter("th", { granularity: "word" });

/** Offsets between the clusters of `word` (never 0 or its length). */
function clusterBounds(word: string): number[] {
  return clusterStarts(word).slice(1, -1);
}

/** Whether kinsoku allows a break at `at`. */
function kinsokuAllows(word: string, at: number): boolean {
  return !NO_LINE_START.test(word.slice(at)) && !NO_LINE_END.test(word.slice(0, at));
}

/** Whether the clusters on both sides of `at` are letters of an alphabetic script. */
function insideAlphabeticWord(word: string, at: number, bounds: number[]): boolean {
  const i = bounds.indexOf(at);
  const before = word.slice(i > 0 ? bounds[i - 1] : 0, at);
  return ALPHABETIC_LETTER.test(before) && ALPHABETIC_LETTER.test(word.slice(at));
}

/** UAX #14 opportunities inside `word`. */
function uaxCuts(word: string): number[] {
  const cuts: number[] = [];
  const breaker = new LineBreaker(word);
  for (let found = breaker.nextBreak(); found !== null; found = breaker.nextBreak()) {
    const at = found.position;
    // Korean keeps its words whole.
    if (HANGUL_END.test(word.slice(0, at)) && HANGUL.test(word.slice(at))) continue;
    cuts.push(at);
  }
  return cuts;
}

/** Dictionary word boundaries inside runs of Thai, Lao, Khmer or Burmese letters. */
function dictionaryCuts(word: string): number[] {
  if (!DICTIONARY_SCRIPT.test(word)) return [];
  const cuts: number[] = [];
  for (const { index, segment } of dictionaryWords.segment(word)) {
    if (index > 0 && DICTIONARY_SCRIPT.test(segment) && DICTIONARY_SCRIPT.test(word.slice(index - 1, index)))
      cuts.push(index);
  }
  return cuts;
}

/**
 * Breaks inside a piece between two opportunities that is wider than the line: first between
 * clusters that are not two letters of one alphabetic word (before and after digits, emoji,
 * ideographs, syllables of Korean), and inside an alphabetic word only when the word with what
 * clings to it is still wider, with a hyphen there.
 */
function narrowCuts(
  word: string,
  from: number,
  to: number,
  bounds: number[],
  fits: Fits,
  allowed: (at: number) => boolean,
) {
  const inner = bounds.filter((at) => at > from && at < to && allowed(at));
  const soft = inner.filter((at) => !insideAlphabeticWord(word, at, bounds));
  const cuts: [number, boolean][] = soft.map((at) => [at, false]);
  const edges = [from, ...soft, to];
  for (let i = 1; i < edges.length; i++) {
    const [start, end] = [edges[i - 1]!, edges[i]!];
    if (fits(word.slice(start, end))) continue;
    for (const at of inner) if (at > start && at < end && insideAlphabeticWord(word, at, bounds)) cuts.push([at, true]);
  }
  return cuts.sort((a, b) => a[0] - b[0]);
}

/** The parts of one stretch of text between spaces; joined they give the stretch back. */
export function breakWord(word: string, fits: Fits, followers?: string[]): WordPart[] {
  if (word === "") return [];
  // Most stretches are one word that fits, with no opportunity inside.
  if (PLAIN_WORD.test(word) && fits(word)) return [endPart(word, followers)];
  const bounds = clusterBounds(word);
  const between = new Set(bounds);
  const allowed = (at: number) => between.has(at) && kinsokuAllows(word, at);
  const opportunities = [...new Set([...uaxCuts(word), ...dictionaryCuts(word)])].filter(allowed).sort((a, b) => a - b);

  // Each cut with whether a hyphen is drawn there.
  const cuts: [number, boolean][] = [];
  let from = 0;
  for (const to of [...opportunities, word.length]) {
    if (!fits(word.slice(from, to))) cuts.push(...narrowCuts(word, from, to, bounds, fits, allowed));
    if (to < word.length) cuts.push([to, word.slice(0, to).endsWith(SOFT_HYPHEN)]);
    from = to;
  }

  const parts: WordPart[] = [];
  from = 0;
  for (const [at, hyphen] of cuts) {
    parts.push({ string: word.slice(from, at), hyphen: hyphen ? "-" : null });
    from = at;
  }
  parts.push(endPart(word.slice(from), followers));
  return parts;
}

/**
 * The stretch's last part. The library may also break where the next face or script starts
 * without a space between, so the text that may follow the stretch (`followers`: the character
 * after each place it stands in its paragraph; unknown when absent) decides: a break between two
 * letters of an alphabetic script draws a hyphen, any other is free. Kinsoku there is kept by
 * joinForbiddenBreaks.
 */
function endPart(piece: string, followers: string[] | undefined): WordPart {
  const last = lastCluster(piece);
  const inWord = ALPHABETIC_LETTER.test(last) && (followers?.some((next) => ALPHABETIC_LETTER.test(next)) ?? true);
  return { string: piece, hyphen: inWord ? "-" : null };
}

/** The character after each place `word` stands in `paragraph`, unless a space. */
export function followersIn(paragraph: string, word: string): string[] | undefined {
  let at = paragraph.indexOf(word);
  // The library may hand over a text it changed (decomposed Indic letters): nothing is known then.
  if (at === -1) return undefined;
  const found = new Set<string>();
  for (; at !== -1; at = paragraph.indexOf(word, at + 1)) {
    const next = paragraph.codePointAt(at + word.length);
    if (next !== undefined && next !== 0x20) found.add(String.fromCodePoint(next));
  }
  return [...found];
}

/**
 * The parts of a whole paragraph, with every break kinsoku forbids taken out. The library also
 * breaks where one stretch ends and the next begins without a space (another face or script: a
 * kanji before "っ", "（" before a Latin word), and a part cannot forbid that; joined into one
 * part, the two sides offer no break there.
 */
export function joinForbiddenBreaks<Part extends { string: string }>(parts: Part[]): Part[] {
  const joined: Part[] = [];
  for (const part of parts) {
    const previous = joined.at(-1);
    const between = previous !== undefined && previous.string.trim() !== "" && part.string.trim() !== "";
    if (between && (NO_LINE_START.test(part.string) || NO_LINE_END.test(previous.string)))
      joined[joined.length - 1] = { ...part, string: previous.string + part.string };
    else joined.push(part);
  }
  return joined;
}
