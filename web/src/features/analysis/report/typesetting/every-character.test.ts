// @vitest-environment node
/*
 * Every character a bundled face draws is drawn, in every report language and in each weight and
 * style the report sets its body and display texts in: for each code point of the union of the
 * faces' character maps, the face the library's substitution picks from the report's stack for
 * it has a glyph for it. The stacks are chosen by the maps the build reads out of the files; here
 * the maps are the library's own reading of the files (its font loader), so a face the build
 * misread, or a stack that leaves a character to no face, shows up as a character drawn blank.
 */
import { Font } from "@react-pdf/renderer";
import { fontSubstitution } from "@react-pdf/textkit";
import { beforeAll, describe, expect, it } from "vitest";
import { bundledCharacters } from "./bundled-characters";
import { type FontStacks, reportFontStacks } from "./font-stacks";
import { registerFacesFromFiles } from "./node-faces";
import { type ReportLanguage, reportStrings } from "../document/report-strings";

interface LoadedFace {
  postscriptName: string;
  unitsPerEm: number;
  hasGlyphForCodePoint(codePoint: number): boolean;
}

const LANGUAGES = Object.keys(reportStrings) as ReportLanguage[];

/** The stacks and the weights and styles the report draws them in (600 is drawn with the bold files). */
const STYLES = [
  { stack: "body", fontWeight: 400, fontStyle: "normal" },
  { stack: "body", fontWeight: 600, fontStyle: "normal" },
  { stack: "body", fontWeight: 400, fontStyle: "italic" },
  { stack: "display", fontWeight: 600, fontStyle: "normal" },
] as const satisfies { stack: keyof FontStacks; fontWeight: number; fontStyle: string }[];

async function loaded(fontFamily: string, fontWeight: number, fontStyle: "normal" | "italic"): Promise<LoadedFace> {
  const face = Font.getFont({ fontFamily, fontWeight, fontStyle })!;
  await face.load();
  return face.data as LoadedFace;
}

/** The face the library's substitution draws a lone character in, the library's Helvetica last in the stack. */
function drawnIn(char: string, stack: LoadedFace[]): LoadedFace | undefined {
  const runs = [{ start: 0, end: char.length, attributes: { font: stack, fontSize: 10 } }];
  const chosen = fontSubstitution()({ string: char, runs } as never).runs as unknown as {
    attributes: { font: LoadedFace[] };
  }[];
  return chosen[0]?.attributes.font[0];
}

describe("every character a bundled face has", () => {
  let union: number[] = [];
  beforeAll(async () => {
    registerFacesFromFiles();
    union = [...(await bundledCharacters())].sort((a, b) => a - b);
  });

  it.each(LANGUAGES)("is drawn with its glyph in a %s report, in every stack and style", async (language) => {
    expect(union.length).toBeGreaterThan(40_000);
    const faces = new Map<string, LoadedFace>();
    const face = async (family: string, style: (typeof STYLES)[number]) => {
      const key = `${family} ${style.fontWeight} ${style.fontStyle}`;
      if (!faces.has(key)) faces.set(key, await loaded(family, style.fontWeight, style.fontStyle));
      return faces.get(key)!;
    };
    const blank: string[] = [];
    for (const cp of union) {
      const char = String.fromCodePoint(cp);
      const stacks = reportFontStacks(language, char);
      for (const style of STYLES) {
        const stack = await Promise.all([...stacks[style.stack], "Helvetica"].map((family) => face(family, style)));
        const drawn = drawnIn(char, stack);
        if (!drawn?.hasGlyphForCodePoint(cp)) {
          const where = `${style.stack} ${style.fontWeight} ${style.fontStyle}`;
          blank.push(`U+${cp.toString(16).padStart(4, "0")} ${where} in ${drawn?.postscriptName}`);
        }
      }
    }
    expect(blank.slice(0, 40), `${blank.length} characters drawn blank`).toEqual([]);
  });
});
