/*
 * Which face of a text's stack draws each grapheme cluster. The PDF library chose per code point,
 * so a letter and a mark no face of its own script has (q + U+0303 in a Chinese report), or an
 * emoji and its skin tone, landed in two faces; and a character no face has went to its built-in
 * Helvetica, which it never embeds. Here a cluster goes to the first face that has every code
 * point of it; failing that, to the first that has its base; failing that, to the stack's first
 * bundled face, which draws its missing-glyph box.
 */
import { clusterStarts } from "./clusters";

/** A face as the library hands it over; its built-in faces cannot say which characters they have. */
export interface StackFace {
  unitsPerEm: number;
  hasGlyphForCodePoint?: (codePoint: number) => boolean;
}

/** A run of the library's attributed string: a face stack and a size, or after choosing, one face. */
interface Run<Face> {
  start: number;
  end: number;
  // Typed as the library types it; a family that failed to load is an undefined entry.
  attributes: { font?: Face[]; fontSize?: number; scale?: number };
}

const SOFT_HYPHEN = 0xad;

const bundled = <Face extends StackFace>(face: Face | null | undefined): face is Face =>
  face?.hasGlyphForCodePoint !== undefined;

/** The face that draws the cluster of `text` between `start` and `end`. */
export function clusterFace<Face extends StackFace>(
  text: string,
  start: number,
  end: number,
  stack: (Face | null | undefined)[],
  previous: Face | null,
): Face | undefined {
  const first = text.codePointAt(start)!;
  // The soft hyphen is drawn only where a line breaks, as the hyphen of the face before it.
  if (first === SOFT_HYPHEN && previous) return previous;
  const has = (face: Face, codePoint: number) => face.hasGlyphForCodePoint!(codePoint);
  const single = end - start === (first > 0xffff ? 2 : 1);
  let withBase: Face | undefined;
  for (const face of stack) {
    if (!bundled(face) || !has(face, first)) continue;
    if (single) return face;
    withBase ??= face;
    let all = true;
    for (let at = start; at < end && all; at += text.codePointAt(at)! > 0xffff ? 2 : 1)
      all = has(face, text.codePointAt(at)!);
    if (all) return face;
  }
  return withBase ?? stack.find(bundled) ?? previous ?? stack.at(-1) ?? undefined;
}

/** The library's font substitution, choosing a face per cluster (see above). */
export function substituteFaces<Face extends StackFace>({
  string,
  runs,
}: {
  string: string;
  runs: Run<Face>[];
}): {
  string: string;
  runs: Run<Face>[];
} {
  const out: Run<Face>[] = [];
  if (string.length === 0) {
    const font = runs[0]?.attributes.font;
    return { string, runs: runs.length > 0 ? [{ start: 0, end: 0, attributes: { font } }] : [] };
  }
  let current: Face | null = null;
  let currentSize = 12;
  let from = 0;
  const close = (to: number) => {
    if (current && to > from)
      out.push({ start: from, end: to, attributes: { font: [current], scale: currentSize / current.unitsPerEm } });
  };
  for (const run of runs) {
    const size = run.attributes.fontSize || 12;
    const stack = run.attributes.font ?? [];
    const text = string.slice(run.start, run.end);
    const starts = clusterStarts(text);
    for (let i = 0; i + 1 < starts.length; i++) {
      const face: Face | undefined = clusterFace(text, starts[i]!, starts[i + 1]!, stack, current);
      if (!face) continue;
      // Every run of the text's own starts a chosen run too: the library merges overlapping runs
      // in the order they start, so a chosen run begun before it would lose its face to the stack.
      if (face !== current || size !== currentSize || i === 0) {
        close(run.start + starts[i]!);
        current = face;
        currentSize = size;
        from = run.start + starts[i]!;
      }
    }
  }
  close(string.length);
  return { string, runs: out };
}
