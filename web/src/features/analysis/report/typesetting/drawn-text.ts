/*
 * The report's texts as the PDF library draws them. Its face library composes a letter and a
 * following mark into one glyph where the face has the composed letter, so a text in
 * decomposed form (as macOS and many Scrivener projects store it) would be drawn shorter than
 * it is laid out; composed (NFC) text is drawn as it is. Every character that ends a line (line
 * and paragraph separators, next line, vertical tab, form feed) becomes "\n", the only one the
 * library knows; a tab becomes a space and other control characters, which no face draws, are
 * dropped.
 */

// eslint-disable-next-line no-control-regex -- control characters are what is matched
const LINE_END = /\r\n?|[\u000b\u000c\u0085\u2028\u2029]/g;
// eslint-disable-next-line no-control-regex -- control characters are what is matched
const CONTROL = /[\u0000-\u0008\u000e-\u001f\u007f-\u009f]/g;

export function drawnText(text: string): string {
  return text.normalize("NFC").replace(LINE_END, "\n").replace(/\t/g, " ").replace(CONTROL, "");
}

/** A value with every text inside it (in arrays and records too) in drawn form. */
export function drawnValue<T>(value: T): T {
  if (typeof value === "string") return drawnText(value) as T;
  if (Array.isArray(value)) return value.map((item: unknown) => drawnValue(item)) as T;
  if (typeof value === "object" && value !== null && !(value instanceof Date)) {
    return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, drawnValue(item)])) as T;
  }
  return value;
}
