/*
 * Where a text's grapheme clusters lie. Most report text has no character that joins a
 * neighbour, so each code point is a cluster and nothing needs segmenting: segmenting every
 * word was the costliest step of laying a report out.
 */

/**
 * Code points that can join the one before or after into a cluster: marks (variation selectors
 * among them), joiners, Hangul jamo, prepended signs, skin tones, regional indicators, tags and
 * the few spacing letters that join (Thai and Lao sara am, halfwidth sound marks, Kirat Rai
 * vowel signs). A text without any has one cluster per code point and needs no segmenting.
 */
const MAY_JOIN =
  // eslint-disable-next-line no-misleading-character-class -- lone joiners and modifiers are what is matched
  /[\p{M}\u200c\u200d\u0600-\u0605\u06dd\u070f\u0890\u0891\u08e2\u0d4e\u0e33\u0eb3\u1100-\u11ff\ua960-\ua97f\ud7b0-\ud7ff\uff9e\uff9f\r]|[\u{110bd}\u{110cd}\u{111c2}\u{111c3}\u{113d1}\u{1193f}\u{11941}\u{11a84}-\u{11a89}\u{11d46}\u{11f02}\u{16d63}\u{16d67}-\u{16d6a}\u{1f1e6}-\u{1f1ff}\u{1f3fb}-\u{1f3ff}\u{e0020}-\u{e007f}]/u;

const graphemes = new Intl.Segmenter(undefined, { granularity: "grapheme" });

const LOW_SURROGATE = /[\udc00-\udfff]/;

/** Longer texts are segmented in pieces: the segmenter slows down sharply past some 60,000 characters. */
const SEGMENTED_AT_ONCE = 16_384;

/**
 * Where the segments of `text` start, a long text segmented piece by piece, each cut where
 * `safe(at)` says a segment surely starts (or, failing that, anywhere but inside a character).
 */
export function segmentStarts(segmenter: Intl.Segmenter, text: string, safe: (at: number) => boolean): number[] {
  if (text.length <= SEGMENTED_AT_ONCE) return Array.from(segmenter.segment(text), ({ index }) => index);
  const starts: number[] = [];
  for (let from = 0; from < text.length;) {
    let to = Math.min(from + SEGMENTED_AT_ONCE, text.length);
    if (to < text.length) {
      let cut = to;
      while (cut > from + SEGMENTED_AT_ONCE / 2 && !safe(cut)) cut--;
      to = cut > from + SEGMENTED_AT_ONCE / 2 ? cut : to - (LOW_SURROGATE.test(text[to]!) ? 1 : 0);
    }
    for (const { index } of segmenter.segment(text.slice(from, to))) starts.push(from + index);
    from = to;
  }
  return starts;
}

/** Whether neither code point beside `at` can join the other, so that a cluster surely starts there. */
const clusterEdge = (text: string) => (at: number) => {
  const before = LOW_SURROGATE.test(text[at - 1]!) ? at - 2 : at - 1;
  const after = at + (LOW_SURROGATE.test(text[at + 1] ?? "") ? 2 : 1);
  return (
    !LOW_SURROGATE.test(text[at]!) && !MAY_JOIN.test(text.slice(before, at)) && !MAY_JOIN.test(text.slice(at, after))
  );
};

/** The offsets at which the text's clusters start, the text's length last. */
export function clusterStarts(text: string): number[] {
  let starts: number[] = [];
  if (MAY_JOIN.test(text)) {
    starts = segmentStarts(graphemes, text, clusterEdge(text));
  } else {
    for (let at = 0; at < text.length; at += text.codePointAt(at)! > 0xffff ? 2 : 1) starts.push(at);
  }
  starts.push(text.length);
  return starts;
}

/** How many grapheme clusters the text has. */
export function clusterCount(text: string): number {
  return clusterStarts(text).length - 1;
}

/** Whether the code point may join a neighbour (no code point below the marks does but CR). */
const mayJoin = (cp: number) => (cp >= 0x300 || cp === 0x0d) && MAY_JOIN.test(String.fromCodePoint(cp));

/**
 * For a text, a function giving the bounds of the cluster that holds the code point at an
 * offset. A code point with no neighbour that may join is a cluster of its own; only around one
 * that may is the text segmented (once, however often asked).
 */
export function clusterFinder(text: string): (at: number) => [start: number, end: number] {
  let segments: Intl.Segments | undefined;
  return (at) => {
    const end = at + (text.codePointAt(at)! > 0xffff ? 2 : 1);
    const before = at === 0 ? undefined : text.codePointAt(text.charCodeAt(at - 1) >> 10 === 0x37 ? at - 2 : at - 1);
    const after = text.codePointAt(end);
    if (
      !mayJoin(text.codePointAt(at)!) &&
      !(before !== undefined && mayJoin(before)) &&
      !(after !== undefined && mayJoin(after))
    )
      return [at, end];
    segments ??= graphemes.segment(text);
    const { index, segment } = segments.containing(at)!;
    return [index, index + segment.length];
  };
}
