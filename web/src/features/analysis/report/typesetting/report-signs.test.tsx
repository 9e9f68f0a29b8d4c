// @vitest-environment node
/*
 * The signs of everyday prose in a report of every language, rendered to a PDF and read back
 * with poppler: a report whose summary, quote and a character's name hold every assigned code
 * point of the Latin and sign blocks lists only embedded faces, and every sign a bundled face has
 * comes back (a sign drawn blank or as a missing-glyph box reads back as nothing).
 */
import { execFileSync } from "node:child_process";
import { Font } from "@react-pdf/renderer";
import { beforeAll, describe, expect, it } from "vitest";
import { bundledCharacters } from "./bundled-characters";
import { pdfPages, reportFiles, squash } from "../document/read-back";
import { sampleManuscript, sampleReportProps, sampleRow } from "../document/report-samples";
import { type ReportLanguage, reportStrings } from "../document/report-strings";

const LANGUAGES = Object.keys(reportStrings) as ReportLanguage[];

const BLOCKS: [string, number, number][] = [
  ["Latin-1", 0xa0, 0xff],
  ["Latin Extended-A", 0x100, 0x17f],
  ["Latin Extended-B", 0x180, 0x24f],
  ["General Punctuation", 0x2000, 0x206f],
  ["Currency Symbols", 0x20a0, 0x20cf],
  ["Letterlike Symbols", 0x2100, 0x214f],
  ["Number Forms", 0x2150, 0x218f],
  ["Arrows", 0x2190, 0x21ff],
  ["Mathematical Operators", 0x2200, 0x22ff],
];

/** Every assigned code point of the blocks. */
const SIGNS = BLOCKS.flatMap(([, first, last]) =>
  Array.from({ length: last - first + 1 }, (_, i) => String.fromCodePoint(first + i)).filter((char) =>
    /\P{Cn}/u.test(char),
  ),
);

/** Spaces, controls and format characters draw nothing poppler could read back. */
const visible = (char: string) => !/[\s\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/u.test(char);

interface LoadedFace {
  hasGlyphForCodePoint(codePoint: number): boolean;
  glyphForCodePoint(codePoint: number): { id: number };
}

/**
 * The signs in groups such that no face draws two signs of a group with one glyph: a PDF maps
 * each glyph back to one character, so of two such signs in one report only one would read back.
 */
function withoutSharedGlyphs(faces: LoadedFace[]): string[][] {
  const groups: { signs: string[]; glyphs: Set<string> }[] = [];
  for (const sign of SIGNS) {
    const cp = sign.codePointAt(0)!;
    const glyphs = faces.flatMap((face, i) =>
      face.hasGlyphForCodePoint(cp) ? [`${i} ${face.glyphForCodePoint(cp).id}`] : [],
    );
    let group = groups.find((g) => glyphs.every((glyph) => !g.glyphs.has(glyph)));
    if (!group) groups.push((group = { signs: [], glyphs: new Set() }));
    group.signs.push(sign);
    for (const glyph of glyphs) group.glyphs.add(glyph);
  }
  return groups.map((g) => g.signs);
}

const writeReport = reportFiles();

async function loadedFaces(): Promise<LoadedFace[]> {
  const faces = new Set<LoadedFace>();
  for (const { sources } of Object.values(Font.getRegisteredFonts())) {
    for (const source of sources) {
      await source.load();
      faces.add(source.data as LoadedFace);
    }
  }
  return [...faces];
}

describe("reports holding every sign of the Latin and sign blocks", () => {
  let bundled = new Set<number>();
  let groups: string[][] = [];
  beforeAll(async () => {
    bundled = await bundledCharacters();
    groups = withoutSharedGlyphs(await loadedFaces());
  });

  it.each(LANGUAGES)(
    "in %s use only embedded faces and draw every sign a face has",
    async (language) => {
      for (const [n, group] of groups.entries()) {
        // Invisible ones last: a direction override would turn the signs after it into their mirror images.
        const text = [...group.filter(visible), ...group.filter((char) => !visible(char))].join(" ");
        const row = {
          ...sampleRow(language, "deep"),
          full_report: text,
          character_analyses: JSON.stringify([
            { name: text, scene_count: 2, arc_summary: text, key_relationships: [] },
          ]),
          continuity_errors: JSON.stringify([{ chapter: "1", quote: text, issue: "—", suggestion: "—" }]),
        };
        const file = await writeReport(
          sampleReportProps(language, "deep", row, sampleManuscript(language)),
          `signs-${language}-${n}`,
        );

        const fonts = execFileSync("pdffonts", [file], { encoding: "utf8" }).trim().split("\n").slice(2);
        expect(fonts.length).toBeGreaterThan(0);
        for (const line of fonts) {
          expect(line, line).toMatch(/ yes yes yes /);
          expect(line, line).not.toMatch(/Helvetica|Times|Courier/);
        }

        // Texts are drawn composed: the Ohm, Kelvin and Angstrom signs are drawn as Ω, K and Å.
        const read = new Set(squash(pdfPages(file).join("")));
        const drawable = group.filter((char) => visible(char) && bundled.has(char.codePointAt(0)!));
        expect(drawable.filter((char) => !read.has(char.normalize("NFC")))).toEqual([]);
      }
    },
    120_000,
  );
});
