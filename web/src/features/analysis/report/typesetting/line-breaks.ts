/*
 * Where a paragraph of the report may break into lines. The PDF library lays a paragraph out
 * from parts (boxes, and spaces that stretch) and may break between any two of them: between
 * words, inside a word, where one face or script meets the next, at a space it draws in a face
 * of its own. So the breaks are found here once for the whole paragraph, exactly as it is drawn,
 * and the library's line breaker is handed parts cut at these breaks and nowhere else
 * (paragraph-parts.ts).
 *
 * - The opportunities are Unicode's (UAX #14, strict): after spaces, between ideographs and kana,
 *   after a hyphen or a slash. Korean keeps its words whole. Thai, Lao, Khmer and Burmese break
 *   between dictionary words, found on the text as written: the library has decomposed Thai and
 *   Lao sara am by now, which the dictionary does not know.
 * - Never inside a grapheme cluster, never beside a no-break space or joiner, never before a
 *   closing mark, an exclamation, a separator or a non-starter (small kana, the prolonged sound
 *   mark, iteration marks), never after an opening mark or an opening quote; across spaces as
 *   Unicode says ("« Pourquoi ? »" stays together). These hold for every break, forced ones too.
 * - A piece between two opportunities that is wider than the line on its own is broken between
 *   its clusters, so it never runs off the page; an alphabetic word inside it is broken only when
 *   it is wider than the line by itself, and a hyphen is drawn there. A word that fits its line is
 *   never broken, whatever faces its letters come from.
 * - A soft hyphen the writer typed is a break that draws a hyphen. The library drops soft hyphens
 *   before it lays out, so the hyphenation hook marks where each stood.
 */
import { LineBreaker } from "linebreak";
import { Lb, TextClasses, classSet } from "./break-classes";
import { clusterStarts, segmentStarts } from "./clusters";

export interface WordPart {
  string: string;
  /** A break after this part draws a hyphen (and costs one), or not (and is free). */
  hyphen: "-" | null;
}

/** Whether a piece of text, alone, fits on one line of the text being laid out. */
export type Fits = (piece: string) => boolean;

/** A place where a line may break: the offset of the next line's first character. */
export interface LineBreak {
  at: number;
  /** A hyphen is drawn at the end of the line. */
  hyphen: boolean;
}

/** Never a break before these, spaces or not. */
const NEVER_BEFORE = classSet(
  ...[Lb.CL, Lb.CP, Lb.EX, Lb.IS, Lb.SY, Lb.NS, Lb.CJ, Lb.GL, Lb.WJ, Lb.ZW],
  ...[Lb.SP, Lb.CM, Lb.ZWJ, Lb.BK, Lb.CR, Lb.LF, Lb.NL],
);
/** No break right before these (hyphens, dashes, ellipses); after a space there may be one. */
const NOT_RIGHT_BEFORE = classSet(Lb.BA, Lb.HY, Lb.HH, Lb.IN);
/** No break right after these (no-break spaces, joiners, opening marks). */
const NOT_RIGHT_AFTER = classSet(Lb.GL, Lb.WJ, Lb.OP, Lb.BB);
/** What may stand before an opening quote that holds on to the word after its spaces. */
const QUOTE_START = classSet(Lb.BK, Lb.CR, Lb.LF, Lb.NL, Lb.OP, Lb.QU, Lb.GL, Lb.SP, Lb.ZW);
/** What may follow a closing quote that holds on to the word before its spaces. */
const QUOTE_END = classSet(
  ...[Lb.SP, Lb.GL, Lb.WJ, Lb.CL, Lb.QU, Lb.CP, Lb.EX, Lb.IS, Lb.SY],
  ...[Lb.BK, Lb.CR, Lb.LF, Lb.NL, Lb.ZW],
);
const HANGUL = classSet(Lb.H2, Lb.H3, Lb.JL, Lb.JV, Lb.JT);

/** Whether Unicode's pair rules and kinsoku forbid a break before `at` (a cluster boundary). */
function forbidsBreak(classes: TextClasses, at: number): boolean {
  const right = classes.classAt(at);
  if (NEVER_BEFORE[right]) return true;
  if (classes.classAt(classes.previous(at)) === Lb.ZWJ) return true;
  const left = classes.baseBefore(at);
  const leftClass = classes.classAt(left);
  if (leftClass !== Lb.SP) {
    return (
      NOT_RIGHT_BEFORE[right] === 1 ||
      NOT_RIGHT_AFTER[leftClass] === 1 ||
      classes.opensQuote(left) ||
      classes.closesQuote(at) ||
      (leftClass === Lb.B2 && right === Lb.B2)
    );
  }
  const word = classes.beforeSpaces(at);
  if (word >= 0) {
    const wordClass = classes.classAt(word);
    if (wordClass === Lb.OP || (wordClass === Lb.B2 && right === Lb.B2)) return true;
    if (classes.opensQuote(word) && (word === 0 || QUOTE_START[classes.classAt(classes.baseBefore(word))])) return true;
  }
  if (!classes.closesQuote(at)) return false;
  const next = classes.after(at);
  return next === classes.text.length || QUOTE_END[classes.classAt(next)] === 1;
}

/**
 * The paragraph as written where the library changed it: it draws Thai and Lao sara am as its
 * two parts (nikhahit and sara aa), which the dictionary and the cluster rules take for two
 * letters. Offsets map back to the drawn text.
 */
interface Written {
  text: string;
  drawnAt(at: number): number;
  writtenAt(drawnAt: number): number;
}

const DECOMPOSED_SARA_AM = /\u0e4d\u0e32|\u0ecd\u0eb2/g;

function asWritten(drawn: string): Written {
  if (!drawn.includes("\u0e4d") && !drawn.includes("\u0ecd")) {
    return { text: drawn, drawnAt: (at) => at, writtenAt: (at) => at };
  }
  const text = drawn.replace(DECOMPOSED_SARA_AM, (pair) => (pair === "\u0e4d\u0e32" ? "\u0e33" : "\u0eb3"));
  const drawnOffsets = new Int32Array(text.length + 1);
  const writtenOffsets = new Int32Array(drawn.length + 1);
  let from = 0;
  for (let at = 0; at < text.length; at++) {
    drawnOffsets[at] = from;
    writtenOffsets[from] = at;
    // A recomposed sara am stands for two characters drawn.
    if (text[at] !== drawn[from]) writtenOffsets[++from] = at + 1;
    from++;
  }
  drawnOffsets[text.length] = from;
  writtenOffsets[from] = text.length;
  return { text, drawnAt: (at) => drawnOffsets[at]!, writtenAt: (at) => writtenOffsets[at]! };
}

const dictionaryWords = new Intl.Segmenter("th", { granularity: "word" });

/** Boundaries between dictionary words inside runs of Thai, Lao, Khmer or Burmese letters. */
function dictionaryBreaks(classes: TextClasses): number[] {
  const text = classes.text;
  const breaks: number[] = [];
  // A word surely starts at a space after a word.
  for (const index of segmentStarts(dictionaryWords, text, (at) => text[at] === " " && text[at - 1] !== " ")) {
    if (index > 0 && classes.classAt(index) === Lb.SA && classes.classAt(classes.baseBefore(index)) === Lb.SA)
      breaks.push(index);
  }
  return breaks;
}

/** The scripts whose words are broken with a hyphen. */
const ALPHABETIC_LETTER = /[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}\p{sc=Armenian}\p{sc=Georgian}]/uy;

function alphabeticAt(text: string, at: number): boolean {
  ALPHABETIC_LETTER.lastIndex = at;
  return ALPHABETIC_LETTER.test(text);
}

/** A cluster boundary where a break is allowed, with the start of the cluster before it. */
type Bound = [at: number, before: number];

/**
 * Breaks inside a piece between two opportunities that is wider than the line. First between
 * clusters that are not inside one word (before and after digits, emoji, ideographs, syllables
 * of Korean); inside a word only when the word with what clings to it is still wider: with a
 * hyphen in an alphabetic word, without one in a Thai or Lao dictionary word.
 */
function forcedBreaks(
  text: string,
  classes: TextClasses,
  from: number,
  to: number,
  bounds: Bound[],
  fits: (from: number, to: number) => boolean,
): [number, boolean][] {
  const alphabetic = ([at, before]: Bound) => alphabeticAt(text, before) && alphabeticAt(text, at);
  // Any other boundary between two such letters lies inside a dictionary word.
  const dictionary = ([at, before]: Bound) => classes.classAt(at) === Lb.SA && classes.classAt(before) === Lb.SA;
  const inWord = (bound: Bound) => alphabetic(bound) || dictionary(bound);
  const soft = bounds.filter((bound) => !inWord(bound)).map(([at]) => at);
  const breaks: [number, boolean][] = soft.map((at) => [at, false]);
  const edges = [from, ...soft, to];
  let next = 0;
  for (let i = 1; i < edges.length; i++) {
    const [start, end] = [edges[i - 1]!, edges[i]!];
    while (next < bounds.length && bounds[next]![0] <= start) next++;
    if (fits(start, end)) continue;
    for (let j = next; j < bounds.length && bounds[j]![0] < end; j++)
      if (inWord(bounds[j]!)) breaks.push([bounds[j]![0], alphabetic(bounds[j]!)]);
  }
  return breaks;
}

/**
 * Every place the paragraph `drawn` may break, in order. `softHyphens`: where the writer's soft
 * hyphens stood (the library takes them out of the text).
 */
export function paragraphBreaks(drawn: string, fits: Fits, softHyphens: readonly number[] = []): LineBreak[] {
  const written = asWritten(drawn);
  const text = written.text;
  const classes = new TextClasses(text);
  const starts = clusterStarts(text);
  const clusterStart = new Uint8Array(text.length + 1);
  for (let i = 1; i + 1 < starts.length; i++) clusterStart[starts[i]!] = 1;
  const allowed = (at: number) => clusterStart[at] === 1 && !forbidsBreak(classes, at);

  // Each opportunity with whether it draws a hyphen.
  const found = new Map<number, boolean>();
  const breaker = new LineBreaker(text);
  for (let next = breaker.nextBreak(); next !== null && next.position < text.length; next = breaker.nextBreak()) {
    const at = next.position;
    if (HANGUL[classes.classAt(at)] && HANGUL[classes.classAt(classes.baseBefore(at))]) continue;
    if (allowed(at)) found.set(at, false);
  }
  if (classes.has(Lb.SA)) for (const at of dictionaryBreaks(classes)) if (allowed(at)) found.set(at, false);
  for (const drawnAt of softHyphens) {
    const at = written.writtenAt(drawnAt);
    if (allowed(at)) found.set(at, true);
  }

  // Spaces at a line's end hang past it.
  const fitsBetween = (from: number, to: number) =>
    fits(drawn.slice(written.drawnAt(from), written.drawnAt(to)).replace(/ +$/, ""));
  const breaks: [number, boolean][] = [];
  let from = 0;
  let cluster = 1;
  for (const to of [...[...found.keys()].sort((a, b) => a - b), text.length]) {
    if (!fitsBetween(from, to)) {
      const bounds: Bound[] = [];
      while (starts[cluster]! <= from) cluster++;
      for (; starts[cluster]! < to; cluster++)
        if (allowed(starts[cluster]!)) bounds.push([starts[cluster]!, starts[cluster - 1]!]);
      breaks.push(...forcedBreaks(text, classes, from, to, bounds, fitsBetween));
    }
    if (to < text.length) breaks.push([to, found.get(to)!]);
    from = to;
  }
  return breaks.sort((a, b) => a[0] - b[0]).map(([at, hyphen]) => ({ at: written.drawnAt(at), hyphen }));
}

const SOFT_HYPHEN = "\u00ad";

/**
 * The library's hyphenation hook, which carries the text's measure to its line breaker. It
 * cuts a word only after each soft hyphen, marked by a hyphen; the library then drops the
 * soft hyphens, and its line breaker cuts the parts anew from paragraphBreaks.
 */
export interface LineBreakHook {
  (word: string): WordPart[];
  readonly fits: Fits;
}

export function lineBreakHook(fits: Fits): LineBreakHook {
  const hook = (word: string): WordPart[] => {
    if (!word.includes(SOFT_HYPHEN)) return [{ string: word, hyphen: null }];
    const parts = word.split(/(?<=\u00ad)/u);
    return parts.map((string) => ({ string, hyphen: string.endsWith(SOFT_HYPHEN) ? "-" : null }));
  };
  return Object.assign(hook, { fits });
}

/** The measure a hook of lineBreakHook carries; none for any other. */
export function hookFits(hook: unknown): Fits | undefined {
  if (typeof hook !== "function" || !("fits" in hook) || typeof hook.fits !== "function") return undefined;
  return hook.fits as Fits;
}
