import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { AnimatedBackground } from "./animated-background";
import { BLOBS, blobCircle, blobPose, easeInOut } from "./blob-motion";
import { hexRgb } from "./blob-painting";

describe("AnimatedBackground", () => {
  it("is one canvas behind the page, hidden from assistive technology", () => {
    const { container } = render(<AnimatedBackground />);
    const canvas = container.querySelector("canvas.animated-background");
    expect(canvas?.getAttribute("aria-hidden")).toBe("true");
    expect(container.children).toHaveLength(1);
  });
});

describe("blob motion", () => {
  it("eases in and out like CSS ease-in-out", () => {
    expect(easeInOut(0)).toBeCloseTo(0, 6);
    expect(easeInOut(0.5)).toBeCloseTo(0.5, 6);
    expect(easeInOut(1)).toBeCloseTo(1, 6);
    // cubic-bezier(0.42, 0, 0.58, 1) at a quarter of the time is at 12.9% of the way.
    expect(easeInOut(0.25)).toBeCloseTo(0.1291, 3);
    expect(easeInOut(0.75)).toBeCloseTo(0.8709, 3);
  });

  it.each([
    [0, { x: 0, y: 0, scale: 1 }],
    [14_000, { x: 40, y: 55, scale: 1.08 }],
    [27_999.999, { x: -20, y: 30, scale: 0.95 }],
    // After the last key frame the animation starts over from the first.
    [28_000, { x: 0, y: 0, scale: 1 }],
    [42_000, { x: 40, y: 55, scale: 1.08 }],
  ])("the first blob at %s ms stands at its key frame", (time, frame) => {
    const pose = blobPose(BLOBS[0]!, time);
    expect(pose.x).toBeCloseTo(frame.x, 3);
    expect(pose.y).toBeCloseTo(frame.y, 3);
    expect(pose.scale).toBeCloseTo(frame.scale, 3);
  });

  it("places each gradient where the blurred disc's square was in a 1440 x 1080 window", () => {
    // 600 px disc, 90 px blur, at top -15% and left -10%: its 1140 px square starts 270 px further out.
    expect(blobCircle(BLOBS[0]!, 0, 1440, 1080)).toStrictEqual({
      x: -144 - 270 + 570,
      y: -162 - 270 + 570,
      radius: 570,
    });
    // 560 px disc, 100 px blur, at bottom -20% and right -10%.
    expect(blobCircle(BLOBS[1]!, 0, 1440, 1080)).toStrictEqual({
      x: 1440 + 144 + 300 - 580,
      y: 1080 + 216 + 300 - 580,
      radius: 580,
    });
    // 420 px disc, 80 px blur, at top 20% and right -15%, halfway through: moved and shrunk.
    const third = blobCircle(BLOBS[2]!, 11_000, 1440, 1080);
    expect(third.x).toBeCloseTo(1440 + 216 + 240 - 450 + 35, 6);
    expect(third.y).toBeCloseTo(216 - 240 + 450 - 40, 6);
    expect(third.radius).toBeCloseTo(450 * 0.92, 6);
  });

  it("reads the palette's hex colours", () => {
    expect(hexRgb(" #7c5cdb")).toStrictEqual([124, 92, 219]);
    expect(hexRgb("#D4A853")).toStrictEqual([212, 168, 83]);
    expect(hexRgb("rgb(1, 2, 3)")).toBeNull();
  });
});
