/*
 * The report's faces and, for each report, the order in which the PDF library tries them.
 *
 * Every face is bundled with the page (no network). The library loads every family named in a
 * text's stack before it lays out, and takes each character from the first face that has it;
 * a face change inside a word lets the line break there. So the script's own face comes first,
 * faces of other scripts join a stack only when the report's text holds such characters (the
 * CJK faces are several megabytes each), and the small symbol face sits right after the Latin
 * faces, which lack no-break spaces and arrows.
 */
import type { ReportLanguage } from "./report-strings";

export const FAMILY = {
  charter: "Charter",
  fraunces: "Fraunces",
  symbols: "Report Symbols",
  ptSerif: "PT Serif",
  notoSc: "Noto Serif SC",
  notoJp: "Noto Serif JP",
  notoKr: "Noto Serif KR",
} as const;

/** Where each face file is: an address under /assets/ in the page, a file path in tests. */
export interface FaceSources {
  charterRegular: string;
  charterBold: string;
  charterItalic: string;
  charterBoldItalic: string;
  fraunces600: string;
  symbols: string;
  ptSerif400: string;
  ptSerif700: string;
  ptSerif400Italic: string;
  ptSerif700Italic: string;
  notoSerifSc: string;
  notoSerifJp: string;
  notoSerifKr: string;
}

interface FaceEntry {
  src: string;
  fontWeight: number;
  fontStyle: "normal" | "italic";
}

/** The part of the PDF library's font store the report uses. */
export interface FontRegistry {
  register(options: { family: string; fonts: FaceEntry[] }): void;
  registerHyphenationCallback(callback: (word: string) => string[]): void;
}

const face = (src: string, fontWeight: number, fontStyle: FaceEntry["fontStyle"] = "normal"): FaceEntry => ({
  src,
  fontWeight,
  fontStyle,
});

/** A single-face family also answers for italic, so a stack never fails to resolve a style. */
const singleFace = (src: string, fontWeight = 400): FaceEntry[] => [face(src, fontWeight), face(src, fontWeight, "italic")];

const fourFaces = (regular: string, bold: string, italic: string, boldItalic: string): FaceEntry[] => [
  face(regular, 400),
  face(bold, 700),
  face(italic, 400, "italic"),
  face(boldItalic, 700, "italic"),
];

export function registerReportFaces(fonts: FontRegistry, src: FaceSources): void {
  fonts.register({
    family: FAMILY.charter,
    fonts: fourFaces(src.charterRegular, src.charterBold, src.charterItalic, src.charterBoldItalic),
  });
  fonts.register({ family: FAMILY.fraunces, fonts: singleFace(src.fraunces600, 600) });
  fonts.register({ family: FAMILY.symbols, fonts: singleFace(src.symbols) });
  fonts.register({
    family: FAMILY.ptSerif,
    fonts: fourFaces(src.ptSerif400, src.ptSerif700, src.ptSerif400Italic, src.ptSerif700Italic),
  });
  fonts.register({ family: FAMILY.notoSc, fonts: singleFace(src.notoSerifSc) });
  fonts.register({ family: FAMILY.notoJp, fonts: singleFace(src.notoSerifJp) });
  fonts.register({ family: FAMILY.notoKr, fonts: singleFace(src.notoSerifKr) });
  // Words are never hyphenated: a line breaks only between words.
  fonts.registerHyphenationCallback((word) => [word]);
}

export interface FontStacks {
  /** Body text, labels and meta lines. */
  body: string[];
  /** The title, section labels and names. */
  display: string[];
}

const HAN = /[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]|[\u{20000}-\u{2ffff}]/u;
const KANA = /[\u3040-\u30ff\u31f0-\u31ff\uff66-\uff9f]/;
const HANGUL = /[\u1100-\u11ff\u3130-\u318f\uac00-\ud7af]/;

/** The CJK faces a report needs besides its own, in the order they should be tried. */
function cjkFallbacks(own: string | null, content: string): string[] {
  const out: string[] = [];
  const kana = KANA.test(content);
  if (kana) out.push(FAMILY.notoJp);
  if (HANGUL.test(content)) out.push(FAMILY.notoKr);
  // Han outside the own face's set: Chinese first, whose set holds Traditional forms too.
  if (HAN.test(content)) out.push(own === FAMILY.notoJp || !kana ? FAMILY.notoSc : FAMILY.notoJp);
  return [...new Set(out)].filter((family) => family !== own);
}

const OWN_CJK: Partial<Record<ReportLanguage, string>> = {
  zh: FAMILY.notoSc,
  ja: FAMILY.notoJp,
  ko: FAMILY.notoKr,
};

/** The face stacks of a report in the given language whose texts are `content`. */
export function reportFontStacks(language: ReportLanguage, content: string): FontStacks {
  const own = OWN_CJK[language];
  if (own) {
    const body = [own, ...cjkFallbacks(own, content), FAMILY.symbols, FAMILY.ptSerif];
    return { body, display: body };
  }
  const rest = [FAMILY.symbols, ...cjkFallbacks(null, content)];
  if (language === "ru") {
    const body = [FAMILY.ptSerif, ...rest];
    return { body, display: body };
  }
  const body = [FAMILY.charter, FAMILY.symbols, FAMILY.ptSerif, ...rest.slice(1)];
  return { body, display: [FAMILY.fraunces, ...body] };
}
