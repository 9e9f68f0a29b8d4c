import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { REDUCED_MOTION } from "@/lib/motion/reduced-motion";
import { type TypewriterTiming, useTypewriter } from "./use-typewriter";

const TEXTS = ["abc", "de"];
const TIMING: TypewriterTiming = { stepMs: 10, restMs: 100, fadeMs: 50, caretMs: 30 };

let renders = 0;
function Line() {
  const { index, textRef, caretRef, boxRef } = useTypewriter(TEXTS, TIMING);
  renders += 1;
  return (
    <div className="box" ref={boxRef} data-index={index}>
      <span className="text" ref={textRef} />
      <span className="caret" ref={caretRef}>
        |
      </span>
    </div>
  );
}

// The window as the page sees it: hidden, focused, and the system's wish for less motion.
const view = { hidden: false, focused: true, reduced: false };
const reducedListeners = new Set<() => void>();
function change(next: Partial<typeof view>) {
  act(() => {
    Object.assign(view, next);
    if ("hidden" in next) document.dispatchEvent(new Event("visibilitychange"));
    if ("focused" in next) window.dispatchEvent(new Event(next.focused ? "focus" : "blur"));
    if ("reduced" in next) for (const listener of reducedListeners) listener();
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  Object.assign(view, { hidden: false, focused: true, reduced: false });
  renders = 0;
  vi.spyOn(document, "hidden", "get").mockImplementation(() => view.hidden);
  vi.spyOn(document, "hasFocus").mockImplementation(() => view.focused);
  vi.spyOn(window, "matchMedia").mockImplementation((query) => {
    expect(query).toBe(REDUCED_MOTION);
    return {
      get matches() {
        return view.reduced;
      },
      addEventListener: (_: string, listener: () => void) => reducedListeners.add(listener),
      removeEventListener: (_: string, listener: () => void) => reducedListeners.delete(listener),
    } as unknown as MediaQueryList;
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  reducedListeners.clear();
});

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const text = () => document.querySelector(".text")?.textContent;
const caret = () => document.querySelector(".caret")?.getAttribute("data-caret");
const phase = () => document.querySelector(".box")?.getAttribute("data-phase");
const index = () => document.querySelector(".box")?.getAttribute("data-index");

describe("useTypewriter", () => {
  it("types without re-rendering; only the next text renders again", () => {
    render(<Line />);
    const first = renders;
    advance(30);
    expect([text(), phase(), caret()]).toStrictEqual(["abc", "resting", "off"]);
    advance(100);
    expect(phase()).toBe("fading");
    expect(renders).toBe(first);
    advance(50);
    expect([text(), phase(), caret(), index()]).toStrictEqual(["", "typing", "on", "1"]);
    expect(renders).toBe(first + 1);
  });

  it.each([
    ["hidden or minimised", { hidden: true }, { hidden: false }],
    ["in the background", { focused: false }, { focused: true }],
  ])("pauses where it is while the window is %s, then goes on", (_, away, back) => {
    render(<Line />);
    advance(20);
    expect(text()).toBe("ab");
    change(away);
    advance(60_000);
    expect([text(), phase(), caret()]).toStrictEqual(["ab", "typing", "on"]);
    expect(vi.getTimerCount()).toBe(0);
    change(back);
    advance(10);
    expect([text(), phase()]).toStrictEqual(["abc", "resting"]);
  });

  it("does not start while the window is unfocused from the outset", () => {
    view.focused = false;
    render(<Line />);
    advance(1000);
    expect([text(), caret()]).toStrictEqual(["", "on"]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("shows the whole text still under reduced motion, and goes on when the wish goes", () => {
    view.reduced = true;
    render(<Line />);
    expect([text(), phase(), caret()]).toStrictEqual(["abc", "resting", "off"]);
    advance(60_000);
    expect([text(), phase(), index()]).toStrictEqual(["abc", "resting", "0"]);
    expect(vi.getTimerCount()).toBe(0);

    change({ reduced: false });
    advance(100 + 50);
    expect([text(), phase(), index()]).toStrictEqual(["", "typing", "1"]);
    // Asked again halfway through a text: the whole of it, at once.
    advance(10);
    change({ reduced: true });
    expect([text(), phase(), caret()]).toStrictEqual(["de", "resting", "off"]);
  });

  it("stops every timer when unmounted", () => {
    const { unmount } = render(<Line />);
    advance(15);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
    change({ hidden: true });
    change({ hidden: false });
    expect(vi.getTimerCount()).toBe(0);
  });
});
