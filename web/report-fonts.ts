/*
 * The PDF report's own faces, made at build time from packages scripts/setup installs, so that
 * every report is written offline in its manuscript's script:
 * - Fraunces 600 (npm @fontsource/fraunces, Latin) for the title face, WOFF2 turned into TrueType
 *   (the PDF library writes blank text from WOFF2);
 * - a few symbols Charter lacks (no-break and narrow spaces, arrows, bullets), cut from DejaVu Serif;
 * - PT Serif for Cyrillic and the Latin letters Charter lacks, copied unchanged (its licence
 *   asks for unchanged copies or a new name);
 * - Noto Serif CJK SC, JP and KR cut down to the characters of the common-use national sets:
 *   GB 2312 with the frequent Big5 hanzi (Simplified and Traditional Chinese), JIS X 0208
 *   (Japanese), every Hangul syllable with KS X 1001's symbols (Korean). Findings quote arbitrary
 *   manuscript text, so these sets stay whole. The sets come from the legacy decoders of Node's
 *   ICU, not from downloaded lists.
 * The files land in a cache folder named by the alias "@report-fonts"; the page bundles them
 * under /assets/ and the licences travel beside them.
 */
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, renameSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Plugin } from "vite";

const here = fileURLToPath(new URL(".", import.meta.url));
export const REPORT_FONT_DIR = join(here, "node_modules", ".cache", "report-fonts");

const FRAUNCES = join(here, "node_modules", "@fontsource", "fraunces");
const DEJAVU_SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const PARATYPE = "/usr/share/fonts/truetype/paratype";
const NOTO_SERIF_CJK = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc";

/** Bump when a recipe below changes, so cached files are made again. */
const RECIPE = "4";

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

// What every CJK face carries besides its ideographs: Latin text, punctuation and spaces
// written beside them, so a line of mixed text stays in one face.
const SHARED = [
  ...range(0x20, 0x7e),
  ...range(0xa0, 0xff),
  ...range(0x2000, 0x206f),
  0x2190, 0x2192, 0x2116,
  ...range(0x3000, 0x303f),
  ...range(0xff01, 0xff60),
];

const EUC_ROWS = range(0xa1, 0xfe);
const BIG5_TRAILS = [...range(0x40, 0x7e), ...range(0xa1, 0xfe)];

export const REPORT_FONT_FILES = {
  fraunces600: "fraunces-600.ttf",
  symbols: "report-symbols.ttf",
  ptSerif400: "pt-serif-400.ttf",
  ptSerif700: "pt-serif-700.ttf",
  ptSerif400Italic: "pt-serif-400-italic.ttf",
  ptSerif700Italic: "pt-serif-700-italic.ttf",
  notoSerifSc: "noto-serif-sc.otf",
  notoSerifJp: "noto-serif-jp.otf",
  notoSerifKr: "noto-serif-kr.otf",
} as const;

type FontId = keyof typeof REPORT_FONT_FILES;

const RECIPES: Record<FontId, Recipe> = {
  fraunces600: { kind: "woff2", source: join(FRAUNCES, "files", "fraunces-latin-600-normal.woff2") },
  symbols: {
    kind: "subset",
    source: DEJAVU_SERIF,
    faceIndex: 0,
    // Spaces (no-break, narrow no-break, thin), arrows and bullets.
    codePoints: () => [0x20, 0xa0, 0x2009, 0x200a, 0x202f, 0x2007, 0x2190, 0x2192, 0x2022, 0x2023, 0x2043, 0x25e6],
  },
  ptSerif400: { kind: "copy", source: join(PARATYPE, "PTF55F.ttf") },
  ptSerif700: { kind: "copy", source: join(PARATYPE, "PTF75F.ttf") },
  ptSerif400Italic: { kind: "copy", source: join(PARATYPE, "PTF56F.ttf") },
  ptSerif700Italic: { kind: "copy", source: join(PARATYPE, "PTF76F.ttf") },
  notoSerifSc: {
    kind: "subset",
    source: NOTO_SERIF_CJK,
    faceIndex: 2,
    codePoints: () => [
      ...SHARED,
      ...decodedSet("gb2312", range(0xa1, 0xf7), EUC_ROWS),
      ...decodedSet("big5", range(0xa4, 0xc6), BIG5_TRAILS).filter((cp) => cp >= 0x3400),
    ],
  },
  notoSerifJp: {
    kind: "subset",
    source: NOTO_SERIF_CJK,
    faceIndex: 0,
    codePoints: () => [...SHARED, ...range(0x3040, 0x30ff), ...range(0xff61, 0xff9f), ...decodedSet("euc-jp", EUC_ROWS, EUC_ROWS)],
  },
  notoSerifKr: {
    kind: "subset",
    source: NOTO_SERIF_CJK,
    faceIndex: 1,
    // Hanja are left to the Chinese face, which a Korean report adds when it meets one.
    codePoints: () => [
      ...SHARED,
      ...range(0x3131, 0x318e),
      ...range(0xac00, 0xd7a3),
      ...decodedSet("euc-kr", EUC_ROWS, EUC_ROWS).filter((cp) => cp < 0x4e00 || cp > 0x9fff),
    ],
  },
};

/** The licence texts of the report faces, shipped beside them. */
const LICENCES: [string, string][] = [
  ["Fraunces", join(FRAUNCES, "LICENSE")],
  ["DejaVu Serif", "/usr/share/doc/fonts-dejavu-core/copyright"],
  ["PT Serif", "/usr/share/doc/fonts-paratype/copyright"],
  ["Noto Serif CJK", "/usr/share/doc/fonts-noto-cjk/copyright"],
];

function isFresh(target: string, source: string, stamp: string): boolean {
  return (
    existsSync(target) &&
    existsSync(stamp) &&
    readFileSync(stamp, "utf8") === RECIPE &&
    statSync(target).mtimeMs >= statSync(source).mtimeMs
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
    run("hb-subset", ["--no-hinting", `--face-index=${recipe.faceIndex}`, `--unicodes-file=${list}`, `--output-file=${partial}`, recipe.source]);
  }
  renameSync(partial, target);
}

/** Makes every report face that is missing or older than its source; quick when all are there. */
export function buildReportFonts(): void {
  mkdirSync(REPORT_FONT_DIR, { recursive: true });
  const stamp = join(REPORT_FONT_DIR, "recipe");
  for (const [id, file] of Object.entries(REPORT_FONT_FILES) as [FontId, string][]) {
    const target = join(REPORT_FONT_DIR, file);
    if (!isFresh(target, RECIPES[id].source, stamp)) make(id, target);
  }
  writeFileSync(stamp, RECIPE);
}

export function reportFontPath(id: FontId): string {
  return join(REPORT_FONT_DIR, REPORT_FONT_FILES[id]);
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
