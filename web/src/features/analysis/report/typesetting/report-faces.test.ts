// @vitest-environment node
import { readFileSync } from "node:fs";
import { beforeAll, describe, expect, it } from "vitest";
import { Font } from "@react-pdf/renderer";
import { REPORT_FONT_FILES, buildReportFonts, reportFontPath } from "./build/report-fonts";
import { registerFacesFromFiles } from "./node-faces";
import { FAMILY, reportFontStacks } from "./report-faces";

describe("reportFontStacks", () => {
  const latin = ["Charter", "Report Symbols"];
  it.each([
    ["en", "Plain English text", latin],
    ["de", "Käthe und Günther", latin],
    ["en", "Antonín Dvořák", [...latin, "PT Serif"]],
    ["en", "Ivan Petrovich (Иван)", [...latin, "PT Serif"]],
    ["en", "A note on 林黛玉", [...latin, "Noto Serif SC"]],
    ["en", "A rare 𠀋 and 林", [...latin, "Noto Serif SC", "Noto Serif CJK Extra"]],
    ["fr", "Le mot はな et 花", [...latin, "Noto Serif JP"]],
    ["en", "서연 and 김", [...latin, "Noto Serif KR"]],
    ["en", "Ελένη and דוד and عمر", [...latin, "Noto Serif", "Noto Serif Hebrew", "Noto Naskh Arabic"]],
    ["en", "สมชาย and राम", [...latin, "Noto Serif Thai", "Noto Serif Devanagari"]],
    ["ru", "Маргарита и Фёдор", ["PT Serif", "Report Symbols"]],
    ["zh", "港口来信", ["Noto Serif SC", "Report Symbols"]],
    ["zh", "港口 and はな", ["Noto Serif SC", "Noto Serif JP", "Report Symbols"]],
    ["zh", "臺灣的來信", ["Noto Serif SC", "Report Symbols"]],
    ["zh", "港口来信 from Фёдор", ["Noto Serif SC", "Report Symbols", "PT Serif"]],
    ["ja", "港からの手紙", ["Noto Serif JP", "Report Symbols"]],
    ["ja", "港からの手紙、东京", ["Noto Serif JP", "Noto Serif SC", "Report Symbols"]],
    ["ja", "港からの手紙、𠮷野家", ["Noto Serif JP", "Noto Serif CJK Extra", "Report Symbols"]],
    ["ko", "항구에서 온 편지", ["Noto Serif KR", "Report Symbols"]],
    ["ko", "항구 港口", ["Noto Serif KR", "Noto Serif SC", "Report Symbols"]],
    ["zh", "阮氏明開 Nguyễn Thị Minh Khai", ["Noto Serif SC", "Report Symbols", "Noto Serif"]],
    ["en", "A name with 。 and 𠀋", [...latin, "Noto Serif SC", "Noto Serif CJK Extra"]],
    ["en", "Ѝо and Ѐ", [...latin, "PT Serif", "Noto Serif"]],
    // Emoji and symbols bring the emoji face, last; the report's own arrows and © do not.
    ["en", "See you soon 👍🏽", [...latin, "Report Emoji"]],
    ["de", "Bis bald ❤️ → ©", [...latin, "Report Emoji"]],
    ["en", "From → to, © 2026", latin],
    ["ru", "Маргарита ☺", ["PT Serif", "Report Symbols", "Report Emoji"]],
    ["ja", "またね👍🏽", ["Noto Serif JP", "Report Symbols", "Report Emoji"]],
    ["zh", "回头见 1️⃣", ["Noto Serif SC", "Report Symbols", "Report Emoji"]],
    ["ko", "곧 봐 🇰🇷", ["Noto Serif KR", "Report Symbols", "Report Emoji"]],
  ] as const)("%s with %j tries %j", (language, content, body) => {
    const stacks = reportFontStacks(language, content);
    expect(stacks.body).toEqual(body);
    expect(stacks.display).toEqual(
      language === "en" || language === "de" || language === "fr" ? ["Fraunces", ...body] : body,
    );
  });

  // Charter has no Vietnamese letters and no combining marks: a letter and its mark would be
  // drawn in two faces.
  it.each([
    ["Vietnamese", "Nguyễn Thị Minh Khai"],
    ["a letter whose mark has no composed form", "Ngoq\u0303 and s\u0329"],
  ])("sets a Latin report holding %s in Noto Serif throughout, so no word mixes two designs", (_, content) => {
    const stacks = reportFontStacks("en", content);
    expect(stacks.body).toEqual(["Noto Serif", "Report Symbols"]);
    expect(stacks.display).toEqual(stacks.body);
  });

  it("keeps a Latin report in Charter when its marked letters have composed forms", () => {
    expect(reportFontStacks("en", "Zoë Brontë, façade").body).toEqual(["Charter", "Report Symbols"]);
  });
});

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
