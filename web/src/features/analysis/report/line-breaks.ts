/*
 * Where the report's lines may break, for the PDF library's hyphenation hook. The library hands
 * over each stretch of text between spaces (within one face and script) and breaks only between
 * the parts it gets back, drawing a hyphen at a break unless a part says otherwise.
 *
 * - Unicode line breaking (UAX #14) gives the opportunities: between ideographs and kana, with
 *   the strict Japanese and Chinese prohibitions (no line starts with 。、」）・ー or small kana,
 *   none ends with 「（), after a hyphen or a slash. None of these draws a hyphen.
 * - Korean breaks between words only, as its writers expect; a Hangul word breaks inside only
 *   when it is longer than a line could be.
 * - Thai and the other scripts written without spaces break between dictionary words.
 * - A stretch longer than any line of the report gets a break between every two letters, at a
 *   cost, so it breaks inside rather than running off the page; alphabetic scripts draw a hyphen
 *   there.
 */
import { LineBreaker } from "linebreak";

export interface WordPart {
  string: string;
  /** null: no hyphen at a break after this part; absent: the library's hyphen. */
  hyphen?: null;
}

const HANGUL = /^[\p{sc=Hangul}]$/u;
const DICTIONARY_SCRIPT = /[\p{sc=Thai}\p{sc=Lao}\p{sc=Khmer}\p{sc=Myanmar}]/u;
const ALPHABETIC_END = /[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}\p{sc=Armenian}\p{sc=Georgian}]\p{M}*$/u;

/** Graphemes beyond which a stretch may not fit the narrowest text box of the report. */
const LONGEST_UNBROKEN = 18;

const graphemes = new Intl.Segmenter(undefined, { granularity: "grapheme" });
const dictionaryWords = new Intl.Segmenter("th", { granularity: "word" });

function lastChar(text: string): string {
  return [...text].at(-1) ?? "";
}

/** UAX #14 opportunities inside `word`, as cut positions (never 0 or its length). */
function uaxCuts(word: string): number[] {
  const cuts: number[] = [];
  const breaker = new LineBreaker(word);
  for (let found = breaker.nextBreak(); found !== null; found = breaker.nextBreak()) {
    const at = found.position;
    if (at <= 0 || at >= word.length) continue;
    // Korean keeps its words whole.
    if (HANGUL.test(lastChar(word.slice(0, at))) && HANGUL.test(String.fromCodePoint(word.codePointAt(at)!))) continue;
    cuts.push(at);
  }
  return cuts;
}

/** Dictionary word boundaries inside runs of Thai, Lao, Khmer or Burmese letters. */
function dictionaryCuts(word: string): number[] {
  if (!DICTIONARY_SCRIPT.test(word)) return [];
  const cuts: number[] = [];
  for (const { index, segment } of dictionaryWords.segment(word)) {
    if (index > 0 && DICTIONARY_SCRIPT.test(segment) && DICTIONARY_SCRIPT.test(lastChar(word.slice(0, index))))
      cuts.push(index);
  }
  return cuts;
}

function cutAt(word: string, cuts: number[]): string[] {
  const sorted = [...new Set(cuts)].sort((a, b) => a - b);
  const parts: string[] = [];
  let from = 0;
  for (const at of sorted) {
    parts.push(word.slice(from, at));
    from = at;
  }
  parts.push(word.slice(from));
  return parts;
}

/** The parts of one stretch of text between spaces; joined they give the stretch back. */
export function breakWord(word: string): WordPart[] {
  const out: WordPart[] = [];
  const pieces = cutAt(word, [...uaxCuts(word), ...dictionaryCuts(word)]);
  pieces.forEach((piece, i) => {
    const letters = [...graphemes.segment(piece)].map(({ segment }) => segment);
    const last = i === pieces.length - 1;
    if (letters.length > LONGEST_UNBROKEN) {
      const hyphen = ALPHABETIC_END.test(piece) ? {} : { hyphen: null };
      // The cost of a hyphen keeps these breaks for lines that have no other.
      letters.slice(0, -1).forEach((letter) => out.push({ string: letter, ...hyphen }));
      out.push(last ? endPart(letters.at(-1)!) : { string: letters.at(-1)!, hyphen: null });
    } else {
      out.push(last ? endPart(piece) : { string: piece, hyphen: null });
    }
  });
  return out;
}

/**
 * The stretch's last part. The library may also break where the next face or script starts
 * without a space between: inside a word (a letter from a fallback face) that costs a hyphen,
 * between ideographs it is free.
 */
function endPart(piece: string): WordPart {
  return ALPHABETIC_END.test(piece) ? { string: piece } : { string: piece, hyphen: null };
}
