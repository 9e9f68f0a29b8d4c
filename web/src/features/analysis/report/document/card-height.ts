/*
 * A generous estimate of a card's height, for one decision: may a card that should move whole
 * to the next page split instead? The PDF library clips a never-split card that is taller than
 * a page and its text is lost, so a card whose estimate comes near a page's height is allowed
 * to split. The estimate errs high (wide letters, a tenth lost to word wrapping), so a card
 * that really is too tall is never kept whole; one that would just have fitted merely splits.
 */
import { PAGE } from "./report-styles";

/** The height a card may have and still be kept whole, in points. */
export const KEEP_WHOLE_LIMIT = (PAGE.height - PAGE.paddingTop - PAGE.paddingBottom) * 0.85;

/** Text width of a card: the page's text width less the card's padding and border. */
export const CARD_TEXT_WIDTH = PAGE.width - 2 * PAGE.paddingSide - 2 * 16 - 2;
export const THREAD_TEXT_WIDTH = PAGE.width - 2 * PAGE.paddingSide - 2 * 14 - 2;

const WIDE =
  /[\u1100-\u115f\u2e80-\ua4cf\uac00-\ud7a3\uf900-\ufaff\ufe30-\ufe4f\uff00-\uff60\uffe0-\uffe6]|[\u{20000}-\u{3fffd}]/u;

/** A text's width at the given size, generously: wide characters one em, others 0.6 em. */
function textWidth(text: string, fontSize: number): number {
  let units = 0;
  for (const ch of text) units += WIDE.test(ch) ? 1 : 0.6;
  return units * fontSize * 1.1;
}

/** Lines a text takes at the given size and width, each paragraph at least one. */
export function estimateLines(text: string, fontSize: number, width: number): number {
  let lines = 0;
  for (const paragraph of text.split("\n")) lines += Math.max(1, Math.ceil(textWidth(paragraph, fontSize) / width));
  return lines;
}

/** Height of a text block: its lines times its line height (a factor of the size, or points). */
export function textHeight(text: string, fontSize: number, lineHeight: number | "page", width: number): number {
  const line = lineHeight === "page" ? 16 : fontSize * lineHeight;
  return estimateLines(text, fontSize, width) * line;
}

/** Height of a row of tags that wraps onto further lines. */
export function tagRowHeight(tags: string[], fontSize: number, width: number): number {
  if (tags.length === 0) return 0;
  let rows = 1;
  let used = 0;
  for (const tag of tags) {
    // The tag's padding and right margin come to 21 points.
    const w = Math.min(width, textWidth(tag, fontSize) + 21);
    if (used + w > width && used > 0) {
      rows += 1;
      used = 0;
    }
    used += w;
  }
  return 6 + rows * (16 + 6 + 5);
}
