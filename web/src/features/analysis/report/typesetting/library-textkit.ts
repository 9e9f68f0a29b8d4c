/*
 * The PDF library's text layout, with two changes: its line breaker never breaks where kinsoku
 * forbids, also where two runs (faces or scripts) meet, which the hyphenation hook cannot reach;
 * and its font substitution gives each grapheme cluster one bundled face (cluster-faces.ts).
 * Everything else is the library's own.
 */
import {
  type fontSubstitution as libraryFontSubstitution,
  linebreaker as libraryLinebreaker,
} from "@react-pdf/textkit/lib/textkit.js";
import { substituteFaces } from "./cluster-faces";
import { joinForbiddenBreaks } from "./line-breaks";

export * from "@react-pdf/textkit/lib/textkit.js";
export { default } from "@react-pdf/textkit/lib/textkit.js";

export const linebreaker: typeof libraryLinebreaker = (options) => {
  const breakLines = libraryLinebreaker(options);
  return (paragraph, widths) =>
    breakLines(
      paragraph.syllables ? { ...paragraph, syllables: joinForbiddenBreaks(paragraph.syllables) } : paragraph,
      widths,
    );
};

export const fontSubstitution: typeof libraryFontSubstitution = () => substituteFaces;
