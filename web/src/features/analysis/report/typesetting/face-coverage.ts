/*
 * Which characters each family draws, from the character maps the build reads out of the face
 * files. A family counts as having a character when every one of its files has it, so a stack
 * chosen by these holds a face for it in every weight and style.
 */
import coverage from "@report-fonts/face-coverage.txt?raw";
import { type CodePointSet, parseCoverage } from "./coverage-code";
import { FAMILY_FILES, type Family } from "./report-faces";

const maps = parseCoverage(coverage);

const familyMaps = new Map(
  Object.entries(FAMILY_FILES).map(([family, files]) => {
    const sets = [...new Set(files.map(({ name }) => maps.get(name)))];
    if (sets.includes(undefined)) throw new Error(`face coverage: no character map for a file of ${family}`);
    return [family as Family, sets as CodePointSet[]];
  }),
);

/** Whether the family draws the code point. */
export function hasCharacter(family: Family, codePoint: number): boolean {
  return familyMaps.get(family)!.every((set) => set.has(codePoint));
}

/** Whether the family draws every code point of a cluster. */
export function hasCluster(family: Family, codePoints: readonly number[]): boolean {
  return codePoints.every((cp) => hasCharacter(family, cp));
}
