/*
 * The report's faces and, for each report, the order in which the PDF library tries them.
 *
 * Every face is bundled with the page (no network). The library loads every family named in a
 * text's stack before it lays out, and each grapheme cluster is drawn in the first face that has
 * all of it (cluster-faces.ts). So the script's own face comes first, faces of other scripts and
 * the emoji face join a stack only when the report's text holds such characters (the CJK faces
 * are several megabytes each), and the small symbol face sits right after the Latin faces, which
 * lack no-break spaces and arrows. A face
 * change inside a word would mix two designs in it, so a Latin report whose text holds letters
 * Charter lacks (Vietnamese, a letter with a mark that has no composed form) is set in Noto
 * Serif throughout. Texts come here composed (NFC), as they are drawn.
 */
import { type HanFace, hasHan } from "./cjk-coverage";
import { clusterCount } from "./clusters";
import { type WordPart, lineBreakHook } from "./line-breaks";
import type { ReportLanguage } from "../document/report-strings";

export const FAMILY = {
  charter: "Charter",
  fraunces: "Fraunces",
  symbols: "Report Symbols",
  ptSerif: "PT Serif",
  notoSerif: "Noto Serif",
  notoSc: "Noto Serif SC",
  notoJp: "Noto Serif JP",
  notoKr: "Noto Serif KR",
  cjkExtra: "Noto Serif CJK Extra",
  hebrew: "Noto Serif Hebrew",
  arabic: "Noto Naskh Arabic",
  thai: "Noto Serif Thai",
  devanagari: "Noto Serif Devanagari",
  emoji: "Report Emoji",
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
  notoSerif400: string;
  notoSerif700: string;
  notoSerif400Italic: string;
  notoSerif700Italic: string;
  notoSerifSc: string;
  notoSerifJp: string;
  notoSerifKr: string;
  notoSerifScBold: string;
  notoSerifJpBold: string;
  notoSerifKrBold: string;
  notoSerifCjkExtra: string;
  hebrew400: string;
  hebrew700: string;
  arabic400: string;
  arabic700: string;
  thai400: string;
  thai700: string;
  devanagari400: string;
  devanagari700: string;
  emoji: string;
}

interface FaceEntry {
  src: string;
  fontWeight: number;
  fontStyle: "normal" | "italic";
}

/** A registered face file as the PDF library keeps it. */
interface FaceSource {
  src: string;
  data: unknown;
  load(): Promise<void>;
}

/** The part of the PDF library's font store the report uses. */
export interface FontRegistry {
  register(options: { family: string; fonts: FaceEntry[] }): void;
  registerHyphenationCallback(callback: (word: string) => WordPart[]): void;
  getRegisteredFonts(): Record<string, { sources: FaceSource[] }>;
}

/**
 * Entries of one file (a face that also answers for italic) share the first entry's load: the
 * library would fetch, read and embed the file once for each.
 */
function shareLoads(fonts: FontRegistry): void {
  const owners = new Map<string, FaceSource>();
  for (const { sources } of Object.values(fonts.getRegisteredFonts())) {
    for (const source of sources) {
      const owner = owners.get(source.src);
      if (!owner) {
        owners.set(source.src, source);
        continue;
      }
      source.load = async () => {
        await owner.load();
        source.data = owner.data;
      };
    }
  }
}

const face = (src: string, fontWeight: number, fontStyle: FaceEntry["fontStyle"] = "normal"): FaceEntry => ({
  src,
  fontWeight,
  fontStyle,
});

/** A single-face family also answers for italic, so a stack never fails to resolve a style. */
const singleFace = (src: string, fontWeight = 400): FaceEntry[] => [
  face(src, fontWeight),
  face(src, fontWeight, "italic"),
];

/** Regular and bold, each also answering for its italic (these scripts have no italic). */
const twoWeights = (regular: string, bold: string): FaceEntry[] => [...singleFace(regular), ...singleFace(bold, 700)];

const fourFaces = (regular: string, bold: string, italic: string, boldItalic: string): FaceEntry[] => [
  face(regular, 400),
  face(bold, 700),
  face(italic, 400, "italic"),
  face(boldItalic, 700, "italic"),
];

/** Clusters of a piece that surely fits any report line without its own line breaks. */
const FALLBACK_CLUSTERS = 24;

export function registerReportFaces(fonts: FontRegistry, src: FaceSources): void {
  const families: [string, FaceEntry[]][] = [
    [FAMILY.charter, fourFaces(src.charterRegular, src.charterBold, src.charterItalic, src.charterBoldItalic)],
    [FAMILY.fraunces, singleFace(src.fraunces600, 600)],
    [FAMILY.symbols, singleFace(src.symbols)],
    [FAMILY.ptSerif, fourFaces(src.ptSerif400, src.ptSerif700, src.ptSerif400Italic, src.ptSerif700Italic)],
    [FAMILY.notoSerif, fourFaces(src.notoSerif400, src.notoSerif700, src.notoSerif400Italic, src.notoSerif700Italic)],
    [FAMILY.notoSc, twoWeights(src.notoSerifSc, src.notoSerifScBold)],
    [FAMILY.notoJp, twoWeights(src.notoSerifJp, src.notoSerifJpBold)],
    [FAMILY.notoKr, twoWeights(src.notoSerifKr, src.notoSerifKrBold)],
    [FAMILY.cjkExtra, singleFace(src.notoSerifCjkExtra)],
    [FAMILY.hebrew, twoWeights(src.hebrew400, src.hebrew700)],
    [FAMILY.arabic, twoWeights(src.arabic400, src.arabic700)],
    [FAMILY.thai, twoWeights(src.thai400, src.thai700)],
    [FAMILY.devanagari, twoWeights(src.devanagari400, src.devanagari700)],
    [FAMILY.emoji, singleFace(src.emoji)],
  ];
  for (const [family, entries] of families) fonts.register({ family, fonts: entries });
  shareLoads(fonts);
  // Every report text brings line breaks for its own width; this is for any other.
  fonts.registerHyphenationCallback(lineBreakHook((piece) => clusterCount(piece) <= FALLBACK_CLUSTERS));
}
export interface FontStacks {
  /** Body text, labels and meta lines. */
  body: string[];
  /** The title, section labels and names. */
  display: string[];
}

const HAN = /[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]|[\u{20000}-\u{3ffff}]/gu;
const KANA = /[\u3040-\u30ff\u31f0-\u31ff\uff66-\uff9f]/;
const HANGUL = /[\u1100-\u11ff\u3130-\u318f\uac00-\ud7af]/;
const CJK_PUNCTUATION = /[\u3000-\u303f\uff01-\uff60]/;
/** Latin letters PT Serif adds to Charter's Latin-1 (a few of which Charter has too). */
const LATIN_EXTENDED = /[\u0100-\u024f]/;
/**
 * Letters neither Charter nor PT Serif has: Vietnamese, Latin Extended Additional, combining
 * marks (but the keycap, which makes an emoji).
 */
const LATIN_BEYOND_PT =
  // eslint-disable-next-line no-misleading-character-class -- ranges of lone marks, no combined character
  /[\u0180-\u024f\u1e00-\u1eff\u0300-\u036f\u1ab0-\u1aff\u1dc0-\u1dff\u20d0-\u20e2\u20e4-\u20ff\ufe20-\ufe2f]/;
/** Vietnamese letters: a text holding them is set in Noto Serif throughout. */
const VIETNAMESE = /[\u01a0\u01a1\u01af\u01b0\u1ea0-\u1ef9]/;
/**
 * A letter with a mark that has no composed form (the text is composed before it gets here).
 * Charter and PT Serif have no combining marks, so such a cluster would be drawn in two faces;
 * the text is set in Noto Serif, which has them all, throughout.
 */
const MARKED_LETTER = /[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}]\p{M}/u;
/** Cyrillic letters PT Serif lacks (Bulgarian and Macedonian accented, Old Cyrillic, others). */
const CYRILLIC_BEYOND_PT = /[\u0400\u040d\u0450\u045d\u0460-\u0489\u04c1\u04c2\u04fa-\u052f]/;
const GREEK = /\p{sc=Greek}/u;
const CYRILLIC = /\p{sc=Cyrillic}/u;

/** Faces of scripts no report is written in, each joining a stack when the text holds its letters. */
const OTHER_SCRIPTS: [RegExp, string][] = [
  [/\p{sc=Hebrew}/u, FAMILY.hebrew],
  [/\p{sc=Arabic}/u, FAMILY.arabic],
  [/\p{sc=Thai}/u, FAMILY.thai],
  [/\p{sc=Devanagari}/u, FAMILY.devanagari],
];

/**
 * Emoji, the marks that make a character an emoji (variation selector, keycap), and symbols
 * none of the script faces has: the emoji face joins the stack, last, when the text holds one.
 * The arrows and bullets the report draws itself come from the symbol face.
 */
const EMOJI_OR_SYMBOL =
  // eslint-disable-next-line no-misleading-character-class -- the keycap and the selector stand alone here
  /[\u203c\u2049\u20e3\u2122\u2139\u2191\u2193-\u21ff\u2300-\u23ff\u2460-\u24ff\u25a0-\u25e5\u25e7-\u27bf\u2b00-\u2bff\u3030\u303d\u3297\u3299\ufe0f]|[\u{1f000}-\u{1faff}]/u;

/**
 * The CJK faces a report needs besides its own, in the order they should be tried. Ideographs
 * the own face (or, in a report of another script, the Japanese face when there is kana) lacks
 * come from the Chinese face, whose set holds Traditional forms too, then the Japanese one,
 * then the extra face.
 */
function cjkFallbacks(own: string | null, content: string): string[] {
  const out: string[] = [];
  const kana = KANA.test(content);
  if (kana) out.push(FAMILY.notoJp);
  if (HANGUL.test(content)) out.push(FAMILY.notoKr);
  const hanFace: HanFace | null = own === FAMILY.notoSc ? "sc" : own === FAMILY.notoJp || kana ? "jp" : null;
  const han = [...new Set(content.match(HAN) ?? [])].map((char) => char.codePointAt(0)!);
  const missing = han.filter((cp) => hanFace === null || !hasHan(hanFace, cp));
  if (missing.some((cp) => hasHan("sc", cp))) out.push(FAMILY.notoSc);
  if (missing.some((cp) => !hasHan("sc", cp) && hasHan("jp", cp))) out.push(FAMILY.notoJp);
  if (missing.some((cp) => !hasHan("sc", cp) && !hasHan("jp", cp))) out.push(FAMILY.cjkExtra);
  // Ideographic punctuation and full-width forms come with every national-set face.
  const national: string[] = [FAMILY.notoSc, FAMILY.notoJp, FAMILY.notoKr];
  if (own === null && CJK_PUNCTUATION.test(content) && !out.some((family) => national.includes(family)))
    out.unshift(FAMILY.notoSc);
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
  const notoThroughout = VIETNAMESE.test(content) || MARKED_LETTER.test(content);
  const others = OTHER_SCRIPTS.filter(([letters]) => letters.test(content)).map(([, family]) => family);
  const notoSerif =
    LATIN_BEYOND_PT.test(content) || GREEK.test(content) || CYRILLIC_BEYOND_PT.test(content) ? [FAMILY.notoSerif] : [];
  const pt = language === "ru" || CYRILLIC.test(content) || LATIN_EXTENDED.test(content) ? [FAMILY.ptSerif] : [];
  const emoji = EMOJI_OR_SYMBOL.test(content) ? [FAMILY.emoji] : [];
  if (own) {
    // The CJK faces carry Basic Latin and Latin-1 themselves.
    const body = [own, ...cjkFallbacks(own, content), FAMILY.symbols, ...pt, ...notoSerif, ...others, ...emoji];
    return { body, display: body };
  }
  const first = notoThroughout ? FAMILY.notoSerif : language === "ru" ? FAMILY.ptSerif : FAMILY.charter;
  const body = [
    ...new Set([first, FAMILY.symbols, ...pt, ...notoSerif, ...others, ...cjkFallbacks(null, content), ...emoji]),
  ];
  return { body, display: first === FAMILY.charter ? [FAMILY.fraunces, ...body] : body };
}
