// @vitest-environment node
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { CHARTER_FACES, CHARTER_TTF_DIR, convertCharter, fontChecksum, fontTables } from "../../charter-ttf";

const css = readFileSync(new URL("./fonts.css", import.meta.url), "utf8");
const charterRules = css.match(/@font-face \{[^}]*"Charter"[^}]*\}/g) ?? [];

describe("Charter", () => {
  it("is converted to TrueType for each of the four faces", () => {
    convertCharter();
    for (const face of CHARTER_FACES) {
      const bytes = readFileSync(join(CHARTER_TTF_DIR, `${face}.ttf`));
      expect([...bytes.subarray(0, 4)], face).toEqual([0, 1, 0, 0]);
    }
  });

  it("has its descenders below the baseline, with checksums that still add up", () => {
    convertCharter();
    for (const face of CHARTER_FACES) {
      const bytes = readFileSync(join(CHARTER_TTF_DIR, `${face}.ttf`));
      const tables = fontTables(bytes);
      const hhea = tables.get("hhea")!;
      const os2 = tables.get("OS/2")!;
      expect([bytes.readInt16BE(hhea.offset + 6), bytes.readInt16BE(os2.offset + 70)], face).toStrictEqual([-236, -240]);
      for (const table of [hhea, os2]) expect(fontChecksum(bytes, table.offset, table.length)).toBe(bytes.readUInt32BE(table.entry + 4));
      expect(fontChecksum(bytes, 0, bytes.length), face).toBe(0xb1b0afba);
    }
  });

  it.each([
    ["charter_regular", "400", "normal"],
    ["charter_italic", "400", "italic"],
    ["charter_bold", "600 700", "normal"],
    ["charter_bold_italic", "600 700", "italic"],
  ])("%s is declared as TrueType with its weight, style and metrics", (face, weight, style) => {
    const rule = charterRules.find((r) => r.includes(`/${face}.ttf"`));
    expect(rule).toBeDefined();
    expect(rule).toContain(`url("@charter-ttf/${face}.ttf") format("truetype")`);
    expect(rule).toContain(`font-weight: ${weight};`);
    expect(rule).toContain(`font-style: ${style};`);
    for (const metric of ["ascent-override: 90%;", "descent-override: 22%;", "line-gap-override: 0%;"]) {
      expect(rule).toContain(metric);
    }
  });
});
