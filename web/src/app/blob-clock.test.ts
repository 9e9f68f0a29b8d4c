import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { REDUCED_MOTION } from "@/lib/motion/reduced-motion";
import { STEP_MS, runBlobClock } from "./blob-clock";

type Listener = () => void;

function mockReducedMotion(initial: boolean) {
  const listeners: Listener[] = [];
  const query = {
    matches: initial,
    addEventListener: (_: string, l: Listener) => listeners.push(l),
    removeEventListener: (_: string, l: Listener) => listeners.splice(listeners.indexOf(l), 1),
  };
  const matchMedia = vi.spyOn(window, "matchMedia").mockImplementation(() => query as unknown as MediaQueryList);
  return {
    matchMedia,
    set(reduced: boolean) {
      query.matches = reduced;
      [...listeners].forEach((l) => l());
    },
  };
}

let hidden = false;
function setHidden(value: boolean) {
  hidden = value;
  document.dispatchEvent(new Event("visibilitychange"));
}

// Every moment the clock asked to draw, in order.
let drawn: number[] = [];
const show = (timeMs: number) => drawn.push(timeMs);
const shown = () => drawn.at(-1) ?? null;

beforeEach(() => {
  vi.useFakeTimers();
  hidden = false;
  vi.spyOn(document, "hidden", "get").mockImplementation(() => hidden);
  drawn = [];
});
afterEach(() => {
  vi.useRealTimers();
});

describe("runBlobClock", () => {
  it("draws once a step, never between steps", () => {
    mockReducedMotion(false);
    const stop = runBlobClock(show);
    expect(shown()).toBe(0);
    vi.advanceTimersByTime(STEP_MS - 1);
    expect(shown()).toBe(0);
    vi.advanceTimersByTime(1);
    expect(shown()).toBe(STEP_MS);
    vi.advanceTimersByTime(3 * STEP_MS);
    expect(shown()).toBe(4 * STEP_MS);
    expect(drawn).toStrictEqual([0, 1, 2, 3, 4].map((n) => n * STEP_MS));
    stop();
    vi.advanceTimersByTime(5 * STEP_MS);
    expect(drawn).toHaveLength(5);
  });

  it("stands still while the page is hidden and resumes where it stopped", () => {
    mockReducedMotion(false);
    const stop = runBlobClock(show);
    vi.advanceTimersByTime(2 * STEP_MS + STEP_MS / 2);
    setHidden(true);
    const before = drawn.length;
    vi.advanceTimersByTime(60_000);
    expect(drawn).toHaveLength(before);
    expect(shown()).toBe(2 * STEP_MS);
    expect(vi.getTimerCount()).toBe(0);

    setHidden(false);
    // The clock counts the half step before the window was hidden, not the minute it was away.
    expect(shown()).toBe(2.5 * STEP_MS);
    vi.advanceTimersByTime(STEP_MS);
    expect(shown()).toBe(3.5 * STEP_MS);
    stop();
  });

  it("holds the first key frame under reduced motion and starts when the preference goes", () => {
    const motion = mockReducedMotion(true);
    const stop = runBlobClock(show);
    expect(motion.matchMedia).toHaveBeenCalledWith(REDUCED_MOTION);
    vi.advanceTimersByTime(10 * STEP_MS);
    expect(shown()).toBe(0);
    expect(vi.getTimerCount()).toBe(0);

    motion.set(false);
    vi.advanceTimersByTime(2 * STEP_MS);
    expect(shown()).toBe(2 * STEP_MS);

    motion.set(true);
    expect(shown()).toBe(0);
    vi.advanceTimersByTime(10 * STEP_MS);
    expect(shown()).toBe(0);
    stop();
  });

  it("stops listening when stopped", () => {
    const motion = mockReducedMotion(false);
    runBlobClock(show)();
    setHidden(true);
    setHidden(false);
    motion.set(false);
    expect(vi.getTimerCount()).toBe(0);
  });
});
