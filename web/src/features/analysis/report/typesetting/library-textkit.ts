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
import { hookFits } from "./line-breaks";
import { breakableParts } from "./paragraph-parts";

export * from "@react-pdf/textkit/lib/textkit.js";
export { default } from "@react-pdf/textkit/lib/textkit.js";

export const linebreaker: typeof libraryLinebreaker = (options) => {
  const breakLines = libraryLinebreaker(options);
  const fits = hookFits(options.hyphenationCallback);
  return (paragraph, widths) =>
    breakLines(
      fits && paragraph.syllables
        ? { ...paragraph, syllables: breakableParts(paragraph.string, paragraph.syllables, paragraph.runs, fits) }
        : paragraph,
      widths,
    );
};

export const fontSubstitution: typeof libraryFontSubstitution = () => substituteFaces;
