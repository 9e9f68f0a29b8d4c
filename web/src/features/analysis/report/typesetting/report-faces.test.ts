// @vitest-environment node
import { readFileSync } from "node:fs";
import { beforeAll, describe, expect, it } from "vitest";
import { Font } from "@react-pdf/renderer";
import { REPORT_FONT_FILES, buildReportFonts, reportFontPath } from "./build/report-fonts";
import { registerFacesFromFiles } from "./node-faces";
import { FAMILY } from "./report-faces";

/** The tags of a TrueType or OpenType file's tables. */
function tableTags(file: Buffer): string[] {
  const count = file.readUInt16BE(4);
  return Array.from({ length: count }, (_, i) => file.toString("latin1", 12 + 16 * i, 16 + 16 * i));
}

describe("the report's font files", () => {
  // A PDF draws a glyph from its outlines: a colour or bitmap emoji face would draw blank.
  it.each(Object.keys(REPORT_FONT_FILES) as (keyof typeof REPORT_FONT_FILES)[])(
    "%s draws with outlines, never bitmaps or colour layers",
    (id) => {
      buildReportFonts();
      const tags = tableTags(readFileSync(reportFontPath(id)));
      expect(tags.some((tag) => tag === "glyf" || tag === "CFF ")).toBe(true);
      expect(tags.filter((tag) => ["CBDT", "CBLC", "sbix", "COLR", "SVG ", "EBDT"].includes(tag))).toEqual([]);
    },
  );

  it.each(Object.keys(REPORT_FONT_FILES) as (keyof typeof REPORT_FONT_FILES)[])(
    "%s is TrueType or OpenType, never WOFF",
    (id) => {
      buildReportFonts();
      const head = [...readFileSync(reportFontPath(id)).subarray(0, 4)];
      const kind = REPORT_FONT_FILES[id].endsWith(".otf") ? [0x4f, 0x54, 0x54, 0x4f] : [0, 1, 0, 0];
      expect(head).toEqual(kind);
    },
  );
});

describe("registered faces", () => {
  beforeAll(registerFacesFromFiles);

  // A file registered for two styles is read once, so it is also embedded once.
  it.each([FAMILY.symbols, FAMILY.emoji, FAMILY.notoSc, FAMILY.hebrew])(
    "%s reads its file once for upright and italic text",
    async (fontFamily) => {
      const [upright, italic] = (["normal", "italic"] as const).map((fontStyle) =>
        Font.getFont({ fontFamily, fontWeight: 400, fontStyle }),
      );
      await Promise.all([upright!.load(), italic!.load()]);
      expect(italic!.data).not.toBeNull();
      expect(italic!.data).toBe(upright!.data);
    },
  );
});
