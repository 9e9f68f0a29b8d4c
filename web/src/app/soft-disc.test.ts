import { describe, expect, it } from "vitest";
import { BLUR_REACH, blurredDiscAlpha, scaledBesselI0, softDisc } from "./soft-disc";

describe("scaledBesselI0", () => {
  it.each([
    [0, 1],
    [1, 1.2660658],
    [3.75, 9.1189458],
    [5, 27.239872],
    [20, 4.355828e7],
  ])("e^-x I0(x) at %s", (x, i0) => {
    expect(scaledBesselI0(x)).toBeCloseTo(i0 * Math.exp(-x), 6);
  });
});

describe("blurredDiscAlpha", () => {
  it("at the centre is the Gaussian's mass inside the disc, 1 - exp(-R^2 / 2s^2)", () => {
    for (const [radius, blur] of [
      [300, 90],
      [280, 100],
      [210, 80],
      [50, 100],
    ] as const) {
      expect(blurredDiscAlpha(0, radius, blur)).toBeCloseTo(1 - Math.exp(-(radius * radius) / (2 * blur * blur)), 4);
    }
  });

  it("falls from the centre through about one half at the rim to nothing beyond the blur's reach", () => {
    const radius = 300;
    const blur = 90;
    let previous = Infinity;
    for (let r = 0; r <= radius + BLUR_REACH * blur; r += 15) {
      const alpha = blurredDiscAlpha(r, radius, blur);
      expect(alpha).toBeLessThan(previous);
      previous = alpha;
    }
    // A curved rim leaves a little less than half inside.
    expect(blurredDiscAlpha(radius, radius, blur)).toBeGreaterThan(0.42);
    expect(blurredDiscAlpha(radius, radius, blur)).toBeLessThan(0.5);
    expect(blurredDiscAlpha(radius + BLUR_REACH * blur, radius, blur)).toBeLessThan(0.002);
  });
});

describe("softDisc", () => {
  it("spans the disc and the blur's reach, from the opacity-scaled centre to transparent", () => {
    const { extent, stops } = softDisc(0.13, 300, 90);
    expect(extent).toBe(570);
    expect(stops).toHaveLength(17);
    expect(stops[0]?.offset).toBe(0);
    expect(stops[0]?.alpha).toBeCloseTo(0.1295, 4);
    expect(stops[16]).toStrictEqual({ offset: 1, alpha: 0 });
  });
});
