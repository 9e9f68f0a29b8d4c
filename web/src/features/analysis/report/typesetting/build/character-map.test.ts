// @vitest-environment node
/*
 * The build's reading of the faces' character maps against the PDF library's own reading of the
 * same files, for every face a report bundles and the sources the symbol cuts are chosen from.
 */
import { readFileSync } from "node:fs";
import { Font } from "@react-pdf/renderer";
import { describe, expect, it } from "vitest";
import { characterMap } from "./character-map";
import { buildReportFonts, reportFacePaths } from "./report-fonts";

const DEJAVU = ["/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"];

/** The code points the library finds in the file. */
async function libraryMap(path: string): Promise<number[]> {
  const family = `character map of ${path}`;
  Font.register({ family, src: path });
  const face = Font.getFont({ fontFamily: family })!;
  await face.load();
  return [...new Set((face.data as { characterSet: number[] }).characterSet)].sort((a, b) => a - b);
}

describe("characterMap", () => {
  buildReportFonts();
  it.each([...Object.entries(reportFacePaths()), ...DEJAVU.map((path) => [path, path])])(
    "reads %s as the PDF library does",
    async (_, path) => {
      expect(characterMap(readFileSync(path))).toEqual(await libraryMap(path));
    },
  );

  it("refuses a file without a character map", () => {
    const head = Buffer.alloc(12);
    expect(() => characterMap(head)).toThrow("the font has no cmap table");
  });
});
