/*
 * The report's faces: every family, its files, and how they are handed to the PDF library.
 * Every face is bundled with the page (no network). Which of them a report's text is set in is
 * font-stacks.ts's part.
 */
import { clusterCount } from "./clusters";
import { type WordPart, lineBreakHook } from "./line-breaks";

export const FAMILY = {
  charter: "Charter",
  fraunces: "Fraunces",
  symbols: "Report Symbols",
  symbolsSans: "Report Symbols Sans",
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
  symbolsBold: string;
  symbolsSans: string;
  symbolsSansBold: string;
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

export type Family = (typeof FAMILY)[keyof typeof FAMILY];

/** One file of a family: which of the sources, and the weight and style it answers for. */
export interface FamilyFile {
  name: keyof FaceSources;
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
  register(options: { family: string; fonts: (Omit<FamilyFile, "name"> & { src: string })[] }): void;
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

type FaceName = keyof FaceSources;

const face = (name: FaceName, fontWeight: number, fontStyle: FamilyFile["fontStyle"] = "normal"): FamilyFile => ({
  name,
  fontWeight,
  fontStyle,
});

/** A single-face family also answers for italic, so a stack never fails to resolve a style. */
const singleFace = (name: FaceName, fontWeight = 400): FamilyFile[] => [
  face(name, fontWeight),
  face(name, fontWeight, "italic"),
];

/** Regular and bold, each also answering for its italic (these faces have no italic). */
const twoWeights = (regular: FaceName, bold: FaceName): FamilyFile[] => [
  ...singleFace(regular),
  ...singleFace(bold, 700),
];

const fourFaces = (regular: FaceName, bold: FaceName, italic: FaceName, boldItalic: FaceName): FamilyFile[] => [
  face(regular, 400),
  face(bold, 700),
  face(italic, 400, "italic"),
  face(boldItalic, 700, "italic"),
];

/** Every family and its files. */
export const FAMILY_FILES: Record<Family, FamilyFile[]> = {
  [FAMILY.charter]: fourFaces("charterRegular", "charterBold", "charterItalic", "charterBoldItalic"),
  [FAMILY.fraunces]: singleFace("fraunces600", 600),
  [FAMILY.symbols]: twoWeights("symbols", "symbolsBold"),
  [FAMILY.symbolsSans]: twoWeights("symbolsSans", "symbolsSansBold"),
  [FAMILY.ptSerif]: fourFaces("ptSerif400", "ptSerif700", "ptSerif400Italic", "ptSerif700Italic"),
  [FAMILY.notoSerif]: fourFaces("notoSerif400", "notoSerif700", "notoSerif400Italic", "notoSerif700Italic"),
  [FAMILY.notoSc]: twoWeights("notoSerifSc", "notoSerifScBold"),
  [FAMILY.notoJp]: twoWeights("notoSerifJp", "notoSerifJpBold"),
  [FAMILY.notoKr]: twoWeights("notoSerifKr", "notoSerifKrBold"),
  [FAMILY.cjkExtra]: singleFace("notoSerifCjkExtra"),
  [FAMILY.hebrew]: twoWeights("hebrew400", "hebrew700"),
  [FAMILY.arabic]: twoWeights("arabic400", "arabic700"),
  [FAMILY.thai]: twoWeights("thai400", "thai700"),
  [FAMILY.devanagari]: twoWeights("devanagari400", "devanagari700"),
  [FAMILY.emoji]: singleFace("emoji"),
};

/** Clusters of a piece that surely fits any report line without its own line breaks. */
const FALLBACK_CLUSTERS = 24;

export function registerReportFaces(fonts: FontRegistry, src: FaceSources): void {
  for (const [family, files] of Object.entries(FAMILY_FILES)) {
    fonts.register({
      family,
      fonts: files.map(({ name, fontWeight, fontStyle }) => ({ src: src[name], fontWeight, fontStyle })),
    });
  }
  shareLoads(fonts);
  // Every report text brings line breaks for its own width; this is for any other.
  fonts.registerHyphenationCallback(lineBreakHook((piece) => clusterCount(piece) <= FALLBACK_CLUSTERS));
}
