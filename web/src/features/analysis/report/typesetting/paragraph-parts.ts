/*
 * The parts the PDF library lays a paragraph out from, cut at the breaks line-breaks.ts finds and
 * nowhere else. The library breaks between any two parts (unless the second is a single space)
 * and after a blank part, which it stretches; and it has mirrored the brackets of right-to-left
 * runs and dropped the writer's soft hyphens before its line breaker sees the paragraph.
 */
import bidiFactory from "bidi-js";
import { type Fits, type LineBreak, type WordPart, paragraphBreaks } from "./line-breaks";

/**
 * The parts of `text` that break at `breaks` and nowhere else: a space is a part of its own only
 * where a line may break after it, and only the last space of a run that follows a word.
 */
function partsBetween(text: string, breaks: readonly LineBreak[]): WordPart[] {
  const parts: WordPart[] = [];
  let from = 0;
  for (const { at, hyphen } of [...breaks, { at: text.length, hyphen: false }]) {
    const piece = text.slice(from, at);
    const mark = hyphen ? "-" : null;
    if (piece.endsWith(" ") && piece.slice(0, -1).trim() !== "") {
      parts.push({ string: piece.slice(0, -1), hyphen: mark }, { string: " ", hyphen: null });
    } else if (piece !== "") {
      parts.push({ string: piece, hyphen: mark });
    }
    from = at;
  }
  return parts;
}

/** A part as the library keeps it. */
interface LaidPart {
  string: string;
  hyphen?: string | null;
}

/** Where the writer's soft hyphens stood: after each part the hook marked. */
function softHyphens(parts: readonly LaidPart[]): number[] {
  const found: number[] = [];
  let at = 0;
  for (const part of parts) {
    at += part.string.length;
    if (part.hyphen) found.push(at);
  }
  return found;
}

const bidi = bidiFactory();

/** A run of the paragraph with its direction: odd levels run right to left. */
interface LevelRun {
  start: number;
  end: number;
  attributes: { bidiLevel?: number };
}

/**
 * The text with the brackets and quotes of right-to-left runs as written: the library has
 * mirrored them by now, and a mirrored opening bracket would count as a closing one.
 */
function unmirrored(text: string, runs: readonly LevelRun[]): string {
  const rightToLeft = runs.filter((run) => (run.attributes.bidiLevel ?? 0) % 2 === 1);
  if (rightToLeft.length === 0) return text;
  // The library mirrors code unit by code unit; so does this, which keeps every offset.
  const units = text.split("");
  for (const { start, end } of rightToLeft)
    for (let at = start; at < end; at++) units[at] = bidi.getMirroredCharacter(units[at]!) ?? units[at]!;
  return units.join("");
}

/** The paragraph's parts cut anew at the breaks it allows. */
export function breakableParts(
  text: string,
  parts: readonly LaidPart[],
  runs: readonly LevelRun[],
  fits: Fits,
): WordPart[] {
  return partsBetween(text, paragraphBreaks(unmirrored(text, runs), fits, softHyphens(parts)));
}
