/*
 * Which ideographs each national-set CJK face holds, from the bitmaps the build writes beside
 * them, so a report loads another CJK face only for a character its own lacks.
 */
import coverage from "@report-fonts/cjk-coverage.txt?raw";

export type HanFace = "sc" | "jp";

const sets = new Map(
  coverage
    .trim()
    .split("\n")
    .map((line) => {
      const [face = "", first = "0", bitmap = ""] = line.split(" ");
      return [
        face,
        { first: Number.parseInt(first, 16), bits: Uint8Array.from(atob(bitmap), (char) => char.charCodeAt(0)) },
      ];
    }),
);

export function hasHan(face: HanFace, codePoint: number): boolean {
  const set = sets.get(face);
  if (!set) return false;
  const i = codePoint - set.first;
  if (i < 0 || i >= set.bits.length * 8) return false;
  return ((set.bits[i >> 3]! >> (i & 7)) & 1) === 1;
}
