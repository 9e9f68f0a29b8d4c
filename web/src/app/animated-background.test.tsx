import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { AnimatedBackground } from "./animated-background";

describe("AnimatedBackground", () => {
  it("draws three blobs without filters, centred where the blurred discs were", () => {
    const { container } = render(<AnimatedBackground />);
    const layer = container.querySelector(".animated-background");
    expect(layer?.getAttribute("aria-hidden")).toBe("true");
    const blobs = [...container.querySelectorAll<HTMLElement>(".animated-background-blob")];
    expect(blobs.map((b) => [b.style.width, b.style.height, b.style.animation])).toStrictEqual([
      ["1140px", "1140px", "blob1 28s ease-in-out infinite normal paused"],
      ["1160px", "1160px", "blob2 34s ease-in-out infinite normal paused"],
      ["900px", "900px", "blob3 22s ease-in-out infinite normal paused"],
    ]);
    for (const blob of blobs) expect(blob.getAttribute("style")).not.toContain("filter");
    // 600 px disc with a 90 px blur at top -15%, left -10%: the square reaches 270 px further.
    expect([blobs[0]?.style.top, blobs[0]?.style.left]).toStrictEqual(["calc(-15% - 270px)", "calc(-10% - 270px)"]);
    expect([blobs[1]?.style.bottom, blobs[1]?.style.right]).toStrictEqual(["calc(-20% - 300px)", "calc(-10% - 300px)"]);
    expect([blobs[2]?.style.top, blobs[2]?.style.right]).toStrictEqual(["calc(20% - 240px)", "calc(-15% - 240px)"]);
    expect(container.querySelector("style")?.textContent).toContain("50% { transform: translate(40px, 55px) scale(1.08); }");
  });
});
