/*
 * Whether a piece of text fits on one line of a given report text, measured with the faces the
 * PDF library draws it with. The line breaker breaks a word only when it does not; the library
 * has loaded every face of a text's stack by the time it asks.
 */
import { clusterFace } from "./cluster-faces";
import { clusterStarts } from "./clusters";
import type { Fits } from "./line-breaks";

/** The part of a loaded face the measure reads. */
interface MeasuredFace {
  unitsPerEm: number;
  hasGlyphForCodePoint(codePoint: number): boolean;
  layout(text: string): { advanceWidth: number; glyphs: unknown[] };
}

/** The part of the PDF library's font store the measure reads. */
export interface FaceLookup {
  getFont(descriptor: {
    fontFamily: string;
    fontWeight?: number | string;
    fontStyle?: string;
  }): { data?: unknown } | undefined;
}

/** What of a text style decides its width (the report's styles give sizes in points, as numbers). */
export interface FitStyle {
  fontFamily?: string | string[];
  fontWeight?: number | string;
  fontStyle?: string;
  fontSize?: number | string;
  letterSpacing?: number | string;
}

const points = (value: number | string | undefined, otherwise: number) =>
  typeof value === "number" ? value : otherwise;

/** Em per code point that no glyph of the report's faces exceeds, for a quick answer. */
const WIDEST_EM = 2;

function isMeasured(data: unknown): data is MeasuredFace {
  return typeof data === "object" && data !== null && "layout" in data && "hasGlyphForCodePoint" in data;
}

function loadedFaces(fonts: FaceLookup, style: FitStyle): MeasuredFace[] {
  const families = typeof style.fontFamily === "string" ? [style.fontFamily] : (style.fontFamily ?? []);
  const faces: MeasuredFace[] = [];
  for (const fontFamily of families) {
    const data = fonts.getFont({ fontFamily, fontWeight: style.fontWeight, fontStyle: style.fontStyle })?.data;
    if (isMeasured(data)) faces.push(data);
  }
  return faces;
}

/** The width of `text` in points, each cluster in the face that draws it. */
export function textWidth(fonts: FaceLookup, style: FitStyle, text: string): number {
  const size = points(style.fontSize, 10);
  const spacing = points(style.letterSpacing, 0);
  const faces = loadedFaces(fonts, style);
  let width = 0;
  let run = "";
  let runFace: MeasuredFace | undefined;
  const flush = () => {
    if (run === "") return;
    if (runFace) {
      const laid = runFace.layout(run);
      width += (laid.advanceWidth * size) / runFace.unitsPerEm + laid.glyphs.length * spacing;
    } else {
      width += [...run].length * (size + spacing);
    }
    run = "";
  };
  const starts = clusterStarts(text);
  for (let i = 0; i + 1 < starts.length; i++) {
    const face = clusterFace(text, starts[i]!, starts[i + 1]!, faces, runFace ?? null);
    if (face !== runFace) {
      flush();
      runFace = face;
    }
    run += text.slice(starts[i], starts[i + 1]);
  }
  flush();
  return width;
}

/** Whether a piece fits a line `width` points wide (a function when it depends on other texts). */
export function lineFits(fonts: FaceLookup, style: FitStyle, width: number | (() => number)): Fits {
  const size = points(style.fontSize, 10);
  const spacing = points(style.letterSpacing, 0);
  return (piece) => {
    const lineWidth = typeof width === "number" ? width : width();
    // Code units are never fewer than code points: a quick bound that holds.
    if (piece.length * (WIDEST_EM * size + spacing) <= lineWidth) return true;
    return textWidth(fonts, style, piece) <= lineWidth;
  };
}
