/*
 * The characters a TrueType or OpenType file maps to a glyph, read from its cmap table: the
 * Unicode subtable with the whole range (format 12) when there is one, else the one of the Basic
 * Multilingual Plane (format 4). A code point mapped to glyph 0, the missing-glyph box, is not the
 * face's.
 */
import { fontTables } from "./charter-ttf";

interface Subtable {
  platform: number;
  encoding: number;
  offset: number;
  format: number;
}

function subtables(font: Buffer, cmap: number): Subtable[] {
  return Array.from({ length: font.readUInt16BE(cmap + 2) }, (_, i) => {
    const record = cmap + 4 + 8 * i;
    const offset = cmap + font.readUInt32BE(record + 4);
    return {
      platform: font.readUInt16BE(record),
      encoding: font.readUInt16BE(record + 2),
      offset,
      format: font.readUInt16BE(offset),
    };
  });
}

/** Unicode subtables: platform 0, or Windows with Unicode BMP (1) or full (10) encoding. */
const isUnicode = ({ platform, encoding }: Subtable) =>
  platform === 0 || (platform === 3 && [1, 10].includes(encoding));

function format12(font: Buffer, at: number, out: number[]): void {
  const groups = font.readUInt32BE(at + 12);
  for (let i = 0; i < groups; i++) {
    const group = at + 16 + 12 * i;
    const first = font.readUInt32BE(group);
    const last = font.readUInt32BE(group + 4);
    const glyph = font.readUInt32BE(group + 8);
    for (let cp = first; cp <= last; cp++) if (glyph + (cp - first) !== 0) out.push(cp);
  }
}

function format4(font: Buffer, at: number, out: number[]): void {
  const segments = font.readUInt16BE(at + 6) / 2;
  const ends = at + 14;
  const starts = ends + 2 * segments + 2;
  const deltas = starts + 2 * segments;
  const rangeOffsets = deltas + 2 * segments;
  for (let i = 0; i < segments; i++) {
    const first = font.readUInt16BE(starts + 2 * i);
    const last = font.readUInt16BE(ends + 2 * i);
    const delta = font.readUInt16BE(deltas + 2 * i);
    const rangeOffsetAt = rangeOffsets + 2 * i;
    const rangeOffset = font.readUInt16BE(rangeOffsetAt);
    for (let cp = first; cp <= last && cp !== 0xffff; cp++) {
      let glyph = cp;
      if (rangeOffset !== 0) {
        glyph = font.readUInt16BE(rangeOffsetAt + rangeOffset + 2 * (cp - first));
        if (glyph === 0) continue;
      }
      if ((glyph + delta) % 0x10000 !== 0) out.push(cp);
    }
  }
}

/** The code points the font draws, ascending. */
export function characterMap(font: Buffer): number[] {
  const cmap = fontTables(font).get("cmap");
  if (!cmap) throw new Error("the font has no cmap table");
  const tables = subtables(font, cmap.offset).filter(isUnicode);
  const full = tables.find((table) => table.format === 12);
  const basic = tables.find((table) => table.format === 4);
  const out: number[] = [];
  if (full) format12(font, full.offset, out);
  else if (basic) format4(font, basic.offset, out);
  else throw new Error("the font has no Unicode character map of format 4 or 12");
  return [...new Set(out)].sort((a, b) => a - b);
}
