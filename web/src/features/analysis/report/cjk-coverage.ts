/*
 * Which ideographs the national-set CJK faces hold, from the bitmap the build writes beside
 * them; anything else needs the extra face.
 */
import coverage from "@report-fonts/cjk-coverage.txt?raw";

const [firstHex = "0", bitmap = ""] = coverage.trim().split(":");
const first = Number.parseInt(firstHex, 16);
const bits = Uint8Array.from(atob(bitmap), (char) => char.charCodeAt(0));

export function outsideNationalSets(codePoint: number): boolean {
  const i = codePoint - first;
  if (i < 0 || i >= bits.length * 8) return true;
  return ((bits[i >> 3]! >> (i & 7)) & 1) === 0;
}
