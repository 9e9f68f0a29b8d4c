/*
 * Texts that show part of themselves in bold: the translated template is cut at its
 * "<strong>"..."</strong>" spans before any value goes in; nothing else is read as markup.
 */
export interface TextPiece {
  text: string;
  bold: boolean;
}

const OPEN = "<strong>";
const CLOSE = "</strong>";

export function splitBoldSpans(template: string): TextPiece[] {
  const pieces: TextPiece[] = [];
  let rest = template;
  for (;;) {
    const open = rest.indexOf(OPEN);
    const close = open < 0 ? -1 : rest.indexOf(CLOSE, open + OPEN.length);
    if (close < 0) break;
    if (open > 0) pieces.push({ text: rest.slice(0, open), bold: false });
    pieces.push({ text: rest.slice(open + OPEN.length, close), bold: true });
    rest = rest.slice(close + CLOSE.length);
  }
  if (rest !== "") pieces.push({ text: rest, bold: false });
  return pieces;
}
