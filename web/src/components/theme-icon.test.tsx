import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { ThemeIcon } from "./theme-icon";

describe("ThemeIcon", () => {
  it.each([
    ["light", "circle[r='4']", 8],
    ["dark", "path[d^='M21 12.79']", 0],
    ["system", "path[d='M12 2a10 10 0 0 0 0 20V2z']", 0],
    ["anything", "circle[r='10']", 0],
  ])("%s", (type, shape, rays) => {
    const { container } = render(<ThemeIcon type={type} size={18} />);
    const svg = container.querySelector("svg");
    expect(svg?.getAttribute("width")).toBe("18");
    expect(svg?.querySelector(shape)).not.toBeNull();
    expect(svg?.querySelectorAll("line")).toHaveLength(rays);
  });
});
