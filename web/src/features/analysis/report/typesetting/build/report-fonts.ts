/*
 * The PDF report's own faces, made at build time from packages scripts/setup installs, so that
 * every report is written offline in its manuscript's script:
 * - Fraunces 600 (npm @fontsource/fraunces, Latin) for the title face, WOFF2 turned into TrueType
 *   (the PDF library writes blank text from WOFF2);
 * - the signs of everyday prose the text faces may lack (spaces, dashes and the rest of general
 *   punctuation, currency, letterlike signs such as the numero, number forms, arrows, mathematical
 *   operators), cut from DejaVu Serif, and those of them DejaVu Serif lacks from DejaVu Sans, in
 *   regular and bold;
 * - PT Serif for Russian and Cyrillic names and quotes, copied unchanged (its licence asks for
 *   unchanged copies or a new name);
 * - Noto Serif CJK SC, JP and KR, regular and bold, cut down to the characters of the common-use
 *   national sets: GB 2312 with the frequent Big5 hanzi (Simplified and Traditional Chinese),
 *   JIS X 0208 (Japanese), every Hangul syllable with KS X 1001's symbols (Korean). Findings quote
 *   arbitrary manuscript text, so these sets stay whole. The sets come from the legacy decoders of
 *   Node's ICU, not from downloaded lists;
 * - every other ideograph Noto Serif CJK SC has, in one face of its own, which a report loads
 *   only for a character outside the national sets;
 * - Noto Serif (Latin beyond Charter and PT Serif, Greek), and Noto's Hebrew, Naskh Arabic, Thai and
 *   Devanagari faces for names and quotes in those scripts, copied unchanged;
 * - emoji and symbols, cut from Symbola: a face with outlines, as a colour emoji face (bitmaps)
 *   draws nothing in a PDF. The cut keeps what sequences are made of (joiner, variation
 *   selectors, keycap and its digits, skin tones, regional indicators), so a whole sequence
 *   finds one face.
 * The files land in a cache folder named by the alias "@report-fonts"; the page bundles them
 * under /assets/ and the licences travel beside them. Beside them the build writes each face's
 * character map (face-coverage.txt), from which a report chooses the faces its text needs.
 */
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, renameSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Plugin } from "vite";
import { coverageText } from "../coverage-code";
import { CHARTER_FILES, charterPath, convertCharter } from "./charter-ttf";
import { characterMap } from "./character-map";
import { NODE_MODULES } from "./node-modules";

export const REPORT_FONT_DIR = join(NODE_MODULES, ".cache", "report-fonts");

const FRAUNCES = join(NODE_MODULES, "@fontsource", "fraunces");
const DEJAVU = "/usr/share/fonts/truetype/dejavu";
const PARATYPE = "/usr/share/fonts/truetype/paratype";
const NOTO_SERIF_CJK = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc";
const NOTO_SERIF_CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc";
const NOTO = "/usr/share/fonts/truetype/noto";
const SYMBOLA = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";

/** Bump when a recipe below changes, so cached files are made again. */
const RECIPE = "10";

type Recipe =
  | { kind: "woff2"; source: string }
  | { kind: "copy"; source: string }
  | { kind: "subset"; source: string; faceIndex: number; codePoints: () => Iterable<number> };

function range(first: number, last: number): number[] {
  return Array.from({ length: last - first + 1 }, (_, i) => first + i);
}

/** Every single character a double-byte legacy encoding decodes from the given lead and trail bytes. */
function decodedSet(encoding: string, leads: number[], trails: number[]): number[] {
  const decoder = new TextDecoder(encoding);
  const out: number[] = [];
  for (const lead of leads) {
    for (const trail of trails) {
      const text = decoder.decode(new Uint8Array([lead, trail]));
      const cp = text.codePointAt(0);
      if (cp !== undefined && cp !== 0xfffd && [...text].length === 1) out.push(cp);
    }
  }
  return out;
}

// What every CJK face carries besides its ideographs: Latin text, punctuation, spaces and the
// signs of prose (currency, letterlike, number forms, arrows, mathematical operators) written
// beside them, so a line of mixed text stays in one face.
const SHARED = [
  ...range(0x20, 0x7e),
  ...range(0xa0, 0xff),
  ...range(0x2000, 0x206f),
  ...range(0x20a0, 0x20cf),
  ...range(0x2100, 0x22ff),
  ...range(0x3000, 0x303f),
  ...range(0xff01, 0xff60),
];

const EUC_ROWS = range(0xa1, 0xfe);
const BIG5_TRAILS = [...range(0x40, 0x7e), ...range(0xa1, 0xfe)];

export const REPORT_FONT_FILES = {
  fraunces600: "fraunces-600.ttf",
  symbols: "report-symbols.ttf",
  symbolsBold: "report-symbols-bold.ttf",
  symbolsSans: "report-symbols-sans.ttf",
  symbolsSansBold: "report-symbols-sans-bold.ttf",
  ptSerif400: "pt-serif-400.ttf",
  ptSerif700: "pt-serif-700.ttf",
  ptSerif400Italic: "pt-serif-400-italic.ttf",
  ptSerif700Italic: "pt-serif-700-italic.ttf",
  notoSerifSc: "noto-serif-sc.otf",
  notoSerifJp: "noto-serif-jp.otf",
  notoSerifKr: "noto-serif-kr.otf",
  notoSerifScBold: "noto-serif-sc-bold.otf",
  notoSerifJpBold: "noto-serif-jp-bold.otf",
  notoSerifKrBold: "noto-serif-kr-bold.otf",
  notoSerifCjkExtra: "noto-serif-cjk-extra.otf",
  notoSerif400: "noto-serif-400.ttf",
  notoSerif700: "noto-serif-700.ttf",
  notoSerif400Italic: "noto-serif-400-italic.ttf",
  notoSerif700Italic: "noto-serif-700-italic.ttf",
  hebrew400: "noto-serif-hebrew-400.ttf",
  hebrew700: "noto-serif-hebrew-700.ttf",
  arabic400: "noto-naskh-arabic-400.ttf",
  arabic700: "noto-naskh-arabic-700.ttf",
  thai400: "noto-serif-thai-400.ttf",
  thai700: "noto-serif-thai-700.ttf",
  devanagari400: "noto-serif-devanagari-400.ttf",
  devanagari700: "noto-serif-devanagari-700.ttf",
  emoji: "report-emoji.ttf",
} as const;

/** Every face's character map, Charter's four included, by the face's name in the report's list. */
export const FACE_COVERAGE_FILE = "face-coverage.txt";

const isPrivateUse = (cp: number) => (cp >= 0xe000 && cp <= 0xf8ff) || cp >= 0xf0000;

export type FontId = keyof typeof REPORT_FONT_FILES;

const SC_POINTS = () => [
  ...SHARED,
  ...decodedSet("gb2312", range(0xa1, 0xf7), EUC_ROWS),
  ...decodedSet("big5", range(0xa4, 0xc6), BIG5_TRAILS).filter((cp) => cp >= 0x3400),
];
const JP_POINTS = () => [
  ...SHARED,
  ...range(0x3040, 0x30ff),
  ...range(0xff61, 0xff9f),
  ...decodedSet("euc-jp", EUC_ROWS, EUC_ROWS),
];
// Hanja are left to the Chinese face, which a Korean report adds when it meets one.
const KR_POINTS = () => [
  ...SHARED,
  ...range(0x3131, 0x318e),
  ...range(0xac00, 0xd7a3),
  ...decodedSet("euc-kr", EUC_ROWS, EUC_ROWS).filter((cp) => cp < 0x4e00 || cp > 0x9fff),
];

const EMOJI = /[\p{Emoji}\p{Extended_Pictographic}\p{Emoji_Component}]/u;

/**
 * Emoji, the parts of their sequences, and the symbol blocks they sit among (arrows, technical
 * and miscellaneous symbols, dingbats, enclosed letters, shapes). The supplementary planes'
 * other symbols (cards, mahjong, alchemy) would add a third to the file.
 */
function emojiPoints(): number[] {
  const blocks = [
    ...range(0x2190, 0x21ff),
    ...range(0x2300, 0x23ff),
    ...range(0x2460, 0x24ff),
    ...range(0x25a0, 0x27bf),
    ...range(0x2b00, 0x2bff),
  ];
  const emoji = range(0x20, 0xe007f).filter((cp) => EMOJI.test(String.fromCodePoint(cp)));
  return [0x20, 0xfe0e, ...emoji, ...blocks];
}

/** Every ideograph outside the national sets; hb-subset leaves out those the face lacks. */
function extraHan(): number[] {
  const covered = new Set([...SC_POINTS(), ...JP_POINTS()]);
  const all = [
    ...range(0x3400, 0x4dbf),
    ...range(0x4e00, 0x9fff),
    ...range(0xf900, 0xfaff),
    ...range(0x20000, 0x2ebef),
    ...range(0x30000, 0x3134f),
  ];
  return all.filter((cp) => !covered.has(cp));
}

/**
 * The signs of everyday prose: spaces and the Latin-1 signs, general punctuation (dashes, the
 * no-break hyphen, quotes, bullets, per mille), currency, letterlike signs (numero, degrees,
 * trade mark), number forms (fractions, Roman numerals), arrows, mathematical operators and the
 * white bullet the report draws. Each cut keeps those its source has.
 */
function signs(): number[] {
  return [
    0x20,
    ...range(0xa0, 0xbf),
    0xd7,
    0xf7,
    ...range(0x2000, 0x206f),
    ...range(0x20a0, 0x20cf),
    ...range(0x2100, 0x218f),
    ...range(0x2190, 0x22ff),
    0x25e6,
  ];
}

/**
 * The signs DejaVu Serif lacks in either weight, which its sans-serif sibling has (many
 * mathematical operators), so both weights of the sans-serif cut hold the same signs.
 */
function signsBeyondSerif(): number[] {
  const [regular, bold] = ["DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"].map(
    (file) => new Set(characterMap(readFileSync(join(DEJAVU, file)))),
  );
  return signs().filter((cp) => cp === 0x20 || !regular!.has(cp) || !bold!.has(cp));
}

const RECIPES: Record<FontId, Recipe> = {
  fraunces600: { kind: "woff2", source: join(FRAUNCES, "files", "fraunces-latin-600-normal.woff2") },
  symbols: { kind: "subset", source: join(DEJAVU, "DejaVuSerif.ttf"), faceIndex: 0, codePoints: signs },
  symbolsBold: { kind: "subset", source: join(DEJAVU, "DejaVuSerif-Bold.ttf"), faceIndex: 0, codePoints: signs },
  symbolsSans: { kind: "subset", source: join(DEJAVU, "DejaVuSans.ttf"), faceIndex: 0, codePoints: signsBeyondSerif },
  symbolsSansBold: {
    kind: "subset",
    source: join(DEJAVU, "DejaVuSans-Bold.ttf"),
    faceIndex: 0,
    codePoints: signsBeyondSerif,
  },
  ptSerif400: { kind: "copy", source: join(PARATYPE, "PTF55F.ttf") },
  ptSerif700: { kind: "copy", source: join(PARATYPE, "PTF75F.ttf") },
  ptSerif400Italic: { kind: "copy", source: join(PARATYPE, "PTF56F.ttf") },
  ptSerif700Italic: { kind: "copy", source: join(PARATYPE, "PTF76F.ttf") },
  notoSerifSc: { kind: "subset", source: NOTO_SERIF_CJK, faceIndex: 2, codePoints: SC_POINTS },
  notoSerifJp: { kind: "subset", source: NOTO_SERIF_CJK, faceIndex: 0, codePoints: JP_POINTS },
  notoSerifKr: { kind: "subset", source: NOTO_SERIF_CJK, faceIndex: 1, codePoints: KR_POINTS },
  notoSerifScBold: { kind: "subset", source: NOTO_SERIF_CJK_BOLD, faceIndex: 2, codePoints: SC_POINTS },
  notoSerifJpBold: { kind: "subset", source: NOTO_SERIF_CJK_BOLD, faceIndex: 0, codePoints: JP_POINTS },
  notoSerifKrBold: { kind: "subset", source: NOTO_SERIF_CJK_BOLD, faceIndex: 1, codePoints: KR_POINTS },
  notoSerifCjkExtra: { kind: "subset", source: NOTO_SERIF_CJK, faceIndex: 2, codePoints: extraHan },
  notoSerif400: { kind: "copy", source: join(NOTO, "NotoSerif-Regular.ttf") },
  notoSerif700: { kind: "copy", source: join(NOTO, "NotoSerif-Bold.ttf") },
  notoSerif400Italic: { kind: "copy", source: join(NOTO, "NotoSerif-Italic.ttf") },
  notoSerif700Italic: { kind: "copy", source: join(NOTO, "NotoSerif-BoldItalic.ttf") },
  hebrew400: { kind: "copy", source: join(NOTO, "NotoSerifHebrew-Regular.ttf") },
  hebrew700: { kind: "copy", source: join(NOTO, "NotoSerifHebrew-Bold.ttf") },
  arabic400: { kind: "copy", source: join(NOTO, "NotoNaskhArabic-Regular.ttf") },
  arabic700: { kind: "copy", source: join(NOTO, "NotoNaskhArabic-Bold.ttf") },
  thai400: { kind: "copy", source: join(NOTO, "NotoSerifThai-Regular.ttf") },
  thai700: { kind: "copy", source: join(NOTO, "NotoSerifThai-Bold.ttf") },
  devanagari400: { kind: "copy", source: join(NOTO, "NotoSerifDevanagari-Regular.ttf") },
  devanagari700: { kind: "copy", source: join(NOTO, "NotoSerifDevanagari-Bold.ttf") },
  emoji: { kind: "subset", source: SYMBOLA, faceIndex: 0, codePoints: emojiPoints },
};

/** The licence texts of the report faces, shipped beside them. */
const LICENCES: [string, string][] = [
  ["Fraunces", join(FRAUNCES, "LICENSE")],
  ["DejaVu Serif and DejaVu Sans (the signs)", "/usr/share/doc/fonts-dejavu-core/copyright"],
  ["PT Serif", "/usr/share/doc/fonts-paratype/copyright"],
  ["Noto Serif CJK", "/usr/share/doc/fonts-noto-cjk/copyright"],
  [
    "Noto Serif, Noto Serif Hebrew, Noto Naskh Arabic, Noto Serif Thai, Noto Serif Devanagari",
    "/usr/share/doc/fonts-noto-core/copyright",
  ],
  ["Symbola (the emoji and symbols)", "/usr/share/doc/fonts-symbola/copyright"],
];

function isFresh(target: string, sources: string[], stamp: string): boolean {
  return (
    existsSync(target) &&
    existsSync(stamp) &&
    readFileSync(stamp, "utf8") === RECIPE &&
    sources.every((source) => statSync(target).mtimeMs >= statSync(source).mtimeMs)
  );
}

function run(tool: string, args: string[]): void {
  try {
    execFileSync(tool, args, { stdio: ["ignore", "ignore", "pipe"] });
  } catch (failure) {
    throw new Error(`${tool} failed while making the report fonts (scripts/setup installs it): ${String(failure)}`);
  }
}

function make(id: FontId, target: string): void {
  const recipe = RECIPES[id];
  if (!existsSync(recipe.source)) {
    throw new Error(`report font source ${recipe.source} is missing; run scripts/setup`);
  }
  const partial = `${target}.partial`;
  if (recipe.kind === "copy") {
    copyFileSync(recipe.source, partial);
  } else if (recipe.kind === "woff2") {
    const copy = join(REPORT_FONT_DIR, `${id}.woff2`);
    copyFileSync(recipe.source, copy);
    // Writes <id>.ttf beside its input.
    run("woff2_decompress", [copy]);
    renameSync(join(REPORT_FONT_DIR, `${id}.ttf`), partial);
  } else {
    const list = join(REPORT_FONT_DIR, `${id}.unicodes`);
    const points = [...new Set(recipe.codePoints())].sort((a, b) => a - b);
    writeFileSync(list, points.map((cp) => cp.toString(16)).join(","));
    run("hb-subset", [
      "--no-hinting",
      `--face-index=${recipe.faceIndex}`,
      `--unicodes-file=${list}`,
      `--output-file=${partial}`,
      recipe.source,
    ]);
  }
  renameSync(partial, target);
}

export function reportFontPath(id: FontId): string {
  return join(REPORT_FONT_DIR, REPORT_FONT_FILES[id]);
}

/** Every face file a report may use, Charter's included, by its name in the report's list of faces. */
export function reportFacePaths(): Record<FontId | keyof typeof CHARTER_FILES, string> {
  const charter = Object.entries(CHARTER_FILES).map(([name, face]) => [name, charterPath(face)]);
  const built = Object.keys(REPORT_FONT_FILES).map((id) => [id, reportFontPath(id as FontId)]);
  return Object.fromEntries([...charter, ...built]) as Record<FontId | keyof typeof CHARTER_FILES, string>;
}

/**
 * Makes Charter's TrueType files and every report face that is missing or older than its source,
 * then the faces' character maps; quick when all are there.
 */
export function buildReportFonts(): void {
  convertCharter();
  mkdirSync(REPORT_FONT_DIR, { recursive: true });
  const stamp = join(REPORT_FONT_DIR, "recipe");
  for (const [id, file] of Object.entries(REPORT_FONT_FILES) as [FontId, string][]) {
    const target = join(REPORT_FONT_DIR, file);
    if (!isFresh(target, [RECIPES[id].source], stamp)) make(id, target);
  }
  const faces = reportFacePaths();
  const coverage = join(REPORT_FONT_DIR, FACE_COVERAGE_FILE);
  if (!isFresh(coverage, Object.values(faces), stamp)) {
    // A face's private-use glyphs are its own (alternates, ornaments), not characters a writer types.
    const maps = Object.entries(faces).map(([name, path]): [string, number[]] => [
      name,
      characterMap(readFileSync(path)).filter((cp) => !isPrivateUse(cp)),
    ]);
    writeFileSync(`${coverage}.partial`, coverageText(maps));
    renameSync(`${coverage}.partial`, coverage);
  }
  writeFileSync(stamp, RECIPE);
}

export function reportFonts(): Plugin {
  return {
    name: "quorvel-report-fonts",
    config: () => ({ resolve: { alias: { "@report-fonts": REPORT_FONT_DIR } } }),
    buildStart() {
      buildReportFonts();
    },
    generateBundle() {
      const text = LICENCES.map(([name, file]) => `==== ${name} ====\n\n${readFileSync(file, "utf8")}`).join("\n\n");
      this.emitFile({ type: "asset", fileName: "assets/report-font-licences.txt", source: text });
    },
  };
}
