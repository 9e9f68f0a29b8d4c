import { act, render } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AnalysisType, Manuscript } from "@/lib/bridge/records";
import { createI18n } from "@/lib/i18n/i18n";
import { AnalysisProgress } from "./analysis-progress";

const TIP_A = "a".repeat(100);
const TIP_B = "Drink some water.";

function renderProgress(wordCount: number | null, type: AnalysisType, initialElapsed?: number) {
  const i18n = createI18n("en");
  i18n.addResourceBundle("en", "translation", { analysis: { tips: [TIP_A, TIP_B] } }, true, true);
  i18n.addResourceBundle(
    "de",
    "translation",
    { analysis: { tips: ["Trinken Sie Tee.", "Gehen Sie spazieren."] } },
    true,
    true,
  );
  const manuscript = { word_count: wordCount } as Manuscript;
  const view = render(
    <I18nextProvider i18n={i18n}>
      <AnalysisProgress manuscript={manuscript} analysisType={type} initialElapsed={initialElapsed} />
    </I18nextProvider>,
  );
  return { ...view, i18n };
}

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const textOf = (selector: string) => document.querySelector(selector)?.textContent;
const tipText = () => textOf(".analysis-running-tip")?.replace(/\|$/, "");
const stepClasses = () =>
  [...document.querySelectorAll(".analysis-running-step")].map((bar) =>
    bar.className.replace("analysis-running-step", "").trim(),
  );

beforeEach(() => {
  vi.useFakeTimers();
  // Keeps the drawn tip order as listed.
  vi.spyOn(Math, "random").mockReturnValue(0.99);
});
afterEach(() => vi.useRealTimers());

describe("AnalysisProgress", () => {
  it("tells the passes as the seconds go by", () => {
    renderProgress(60_000, "standard");
    expect(textOf(".analysis-running-message")).toBe("Mapping your manuscript…");
    expect(textOf(".analysis-running-phase")).toBe("Pass 1 of 3  ·  Orientation");
    expect(stepClasses()).toEqual(["step-active", "", ""]);
    advance(6000);
    expect(textOf(".analysis-running-message")).toBe("Building a reading guide…");
    advance(6000);
    expect(textOf(".analysis-running-message")).toBe("Reading chapters 1–5 of 18…");
    expect(textOf(".analysis-running-phase")).toBe("Pass 2 of 3  ·  Reading");
    expect(stepClasses()).toEqual(["step-done", "step-active", ""]);
    advance(64_000);
    expect(textOf(".analysis-running-message")).toBe("Synthesizing character arcs…");
    expect(stepClasses()).toEqual(["step-done", "step-done", "step-active"]);
  });

  it("resumes a run 200 s in on its third synthesis message", () => {
    renderProgress(60_000, "standard", 200);
    expect(textOf(".analysis-running-message")).toBe("Almost there…");
    expect(textOf(".analysis-running-phase")).toBe("Pass 3 of 3  ·  Synthesis");
    expect(stepClasses()).toEqual(["step-done", "step-done", "step-active"]);
  });

  it("uses the deep and structural labels", () => {
    renderProgress(null, "structural", 12);
    expect(textOf(".analysis-running-phase")).toBe("Pass 2 of 3  ·  Structural Reading");
    advance(120_000);
    expect(textOf(".analysis-running-message")).toBe("Mapping pacing across chapters…");
    expect(textOf(".analysis-running-phase")).toBe("Pass 3 of 3  ·  Structural Synthesis");
  });

  it("types a 100-character tip in 3.2 s, rests 5 s, fades 0.5 s, then types the next at once", () => {
    renderProgress(null, "standard");
    const tip = () => document.querySelector(".analysis-running-tip");
    expect(tipText()).toBe("");
    advance(32);
    expect(tipText()).toBe("a");
    advance(3200 - 32);
    expect(tipText()).toBe(TIP_A);
    advance(4999);
    expect(tip()?.getAttribute("data-phase") === "fading").toBe(false);
    advance(1);
    expect(tip()?.getAttribute("data-phase") === "fading").toBe(true);
    advance(500);
    expect(tip()?.getAttribute("data-phase") === "fading").toBe(false);
    expect(tipText()).toBe("");
    advance(32);
    expect(tipText()).toBe("D");
  });

  it("types the tips in the language chosen meanwhile, keeping their order", () => {
    const { i18n } = renderProgress(null, "standard");
    advance(3200);
    expect(tipText()).toBe(TIP_A);
    act(() => void i18n.changeLanguage("de"));
    expect(textOf(".analysis-running-message")).toBe("Ihr Manuskript wird erfasst…");
    advance(32 * 16);
    expect(tipText()).toBe("Trinken Sie Tee.");
    advance(5500);
    advance(32 * 20);
    expect(tipText()).toBe("Gehen Sie spazieren.");
  });

  it("blinks the caret every 520 ms while typing and hides it while resting", () => {
    renderProgress(null, "standard");
    const hidden = () => document.querySelector(".analysis-running-caret")?.getAttribute("data-caret") === "off";
    expect(hidden()).toBe(false);
    advance(519);
    expect(hidden()).toBe(false);
    advance(1);
    expect(hidden()).toBe(true);
    advance(520);
    expect(hidden()).toBe(false);
    advance(3200 - 1040);
    expect(hidden()).toBe(true);
    advance(2000);
    expect(hidden()).toBe(true);
  });

  it("leaves no timer behind when it goes away", () => {
    const view = renderProgress(null, "deep");
    advance(4000);
    expect(vi.getTimerCount()).toBeGreaterThan(0);
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([
    ["asks for reduced motion", { reduced: true, hidden: false, focused: true }, TIP_A],
    ["is hidden", { reduced: false, hidden: true, focused: true }, ""],
    ["is in the background", { reduced: false, hidden: false, focused: false }, ""],
  ])("types no tip while the window %s: it shows whole or waits", (_case, window_, shown) => {
    vi.spyOn(document, "hidden", "get").mockReturnValue(window_.hidden);
    vi.spyOn(document, "hasFocus").mockReturnValue(window_.focused);
    vi.spyOn(window, "matchMedia").mockImplementation(
      (query) =>
        ({
          matches: window_.reduced,
          media: query,
          addEventListener: () => {},
          removeEventListener: () => {},
        }) as unknown as MediaQueryList,
    );
    renderProgress(null, "standard");
    advance(1000);
    expect(tipText()).toBe(shown);
    advance(10_000);
    expect(tipText()).toBe(shown);
  });
});
