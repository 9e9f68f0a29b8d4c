import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { coverageText, parseCoverage } from "./coverage-code";

/** Code points in runs, as faces map them: scattered ones, short runs and whole blocks, in every plane. */
const codePoints = fc
  .array(
    fc.tuple(
      fc.oneof(fc.integer({ min: 0, max: 0x2fff }), fc.integer({ min: 0, max: 0x10ffff })),
      fc.oneof(fc.constant(0), fc.integer({ min: 0, max: 40 }), fc.integer({ min: 0, max: 3000 })),
    ),
    { maxLength: 60 },
  )
  .map((runs) => runs.flatMap(([first, length]) => Array.from({ length: length + 1 }, (_, i) => first + i)))
  .map((all) => all.filter((cp) => cp <= 0x10ffff));

describe("the face coverage text", () => {
  it("reads back exactly the code points written, each map under its name", () => {
    fc.assert(
      fc.property(fc.array(codePoints, { minLength: 1, maxLength: 4 }), (maps) => {
        const named = maps.map((points, i): [string, number[]] => [`face${i}`, points]);
        const sets = parseCoverage(coverageText(named));
        for (const [name, points] of named) {
          const written = new Set(points);
          const set = sets.get(name)!;
          // Every written code point, its neighbours and a spread of the rest.
          const probes = [
            ...points.flatMap((cp) => [cp - 1, cp, cp + 1]),
            ...Array.from({ length: 200 }, (_, i) => i * 5571),
          ];
          const wrong = probes.filter((cp) => cp >= 0 && cp <= 0x10ffff && set.has(cp) !== written.has(cp));
          expect(wrong, name).toEqual([]);
        }
      }),
      { seed: 3801, numRuns: 200 },
    );
  });

  it("writes a map equal to an earlier one as a reference to it", () => {
    const text = coverageText([
      ["regular", [0x41, 0x42, 0x20ac]],
      ["bold", [0x20ac, 0x41, 0x42, 0x41]],
      ["other", [0x41]],
    ]);
    expect(text.split("\n").map((line) => line.split(" ")[1]![0] === "=")).toEqual([false, true, false]);
    const sets = parseCoverage(text);
    expect(sets.get("bold")).toBe(sets.get("regular"));
  });

  it.each([
    ["a character outside the alphabet", "face 0*1", 'face coverage: unexpected "*"'],
    [
      "a reference to no earlier map",
      "face =regular",
      "face coverage: face refers to regular, which comes later or not at all",
    ],
  ])("refuses %s", (_, text, message) => {
    expect(() => parseCoverage(text)).toThrow(message);
  });
});
