/*
 * The PDF library's text layout, with two changes: its line breaker breaks a paragraph only
 * where line-breaks.ts allows, wherever its parts meet (faces, scripts, spaces drawn in a face of
 * their own), which the hyphenation hook, asked word by word, cannot reach; and its font
 * substitution gives each grapheme cluster one bundled face (cluster-faces.ts). Everything else
 * is the library's own.
 */
import {
  type fontSubstitution as libraryFontSubstitution,
  linebreaker as libraryLinebreaker,
} from "@react-pdf/textkit/lib/textkit.js";
import { substituteFaces } from "./cluster-faces";
import { type Fits, type LineBreak, type WordPart, hookFits, paragraphBreaks } from "./line-breaks";

export * from "@react-pdf/textkit/lib/textkit.js";
export { default } from "@react-pdf/textkit/lib/textkit.js";

/**
 * The parts the library lays `text` out from, so that it can break at `breaks` and nowhere else.
 * It breaks between two parts unless the second is a single space, and after a blank part (which
 * it stretches): so a space is a part of its own only where a line may break after it, and only
 * the last space of a run that follows a word.
 */
export function partsBetween(text: string, breaks: readonly LineBreak[]): WordPart[] {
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

/** The paragraph's parts cut anew at the breaks it allows. */
export function breakableParts(text: string, parts: readonly LaidPart[], fits: Fits): WordPart[] {
  return partsBetween(text, paragraphBreaks(text, fits, softHyphens(parts)));
}

export const linebreaker: typeof libraryLinebreaker = (options) => {
  const breakLines = libraryLinebreaker(options);
  const fits = hookFits(options.hyphenationCallback);
  return (paragraph, widths) =>
    breakLines(
      fits && paragraph.syllables
        ? { ...paragraph, syllables: breakableParts(paragraph.string, paragraph.syllables, fits) }
        : paragraph,
      widths,
    );
};

export const fontSubstitution: typeof libraryFontSubstitution = () => substituteFaces;
