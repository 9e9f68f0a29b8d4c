// @vitest-environment node
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { CHARTER_FACES, charterPath, convertCharter, fontChecksum, fontTables } from "./charter-ttf";

describe("Charter", () => {
  it("is converted to TrueType for each of the four faces", () => {
    convertCharter();
    for (const face of CHARTER_FACES) {
      const bytes = readFileSync(charterPath(face));
      expect([...bytes.subarray(0, 4)], face).toEqual([0, 1, 0, 0]);
    }
  });

  it("has its descenders below the baseline, with checksums that still add up", () => {
    convertCharter();
    for (const face of CHARTER_FACES) {
      const bytes = readFileSync(charterPath(face));
      const tables = fontTables(bytes);
      const hhea = tables.get("hhea")!;
      const os2 = tables.get("OS/2")!;
      expect([bytes.readInt16BE(hhea.offset + 6), bytes.readInt16BE(os2.offset + 70)], face).toStrictEqual([
        -236, -240,
      ]);
      for (const table of [hhea, os2])
        expect(fontChecksum(bytes, table.offset, table.length)).toBe(bytes.readUInt32BE(table.entry + 4));
      expect(fontChecksum(bytes, 0, bytes.length), face).toBe(0xb1b0afba);
    }
  });
});
