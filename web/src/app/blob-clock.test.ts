import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { REDUCED_MOTION, STEP_MS, stepBlobAnimations } from "./blob-clock";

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

// Stand-ins for the blobs' paused CSS animations: only currentTime matters.
const animations = [{ currentTime: null }, { currentTime: null }, { currentTime: null }] as unknown as Animation[];
const times = () => animations.map((a) => a.currentTime);

beforeEach(() => {
  vi.useFakeTimers();
  hidden = false;
  vi.spyOn(document, "hidden", "get").mockImplementation(() => hidden);
  for (const a of animations) a.currentTime = null;
});
afterEach(() => {
  vi.useRealTimers();
});

describe("stepBlobAnimations", () => {
  it("puts every animation at the same moment once a step, never between steps", () => {
    mockReducedMotion(false);
    const stop = stepBlobAnimations(() => animations);
    expect(times()).toStrictEqual([0, 0, 0]);
    vi.advanceTimersByTime(STEP_MS - 1);
    expect(times()).toStrictEqual([0, 0, 0]);
    vi.advanceTimersByTime(1);
    expect(times()).toStrictEqual([STEP_MS, STEP_MS, STEP_MS]);
    vi.advanceTimersByTime(3 * STEP_MS);
    expect(times()).toStrictEqual([4 * STEP_MS, 4 * STEP_MS, 4 * STEP_MS]);
    stop();
    vi.advanceTimersByTime(5 * STEP_MS);
    expect(times()[0]).toBe(4 * STEP_MS);
  });

  it("stands still while the page is hidden and resumes where it stopped", () => {
    mockReducedMotion(false);
    const stop = stepBlobAnimations(() => animations);
    vi.advanceTimersByTime(2 * STEP_MS + STEP_MS / 2);
    setHidden(true);
    vi.advanceTimersByTime(60_000);
    expect(times()[0]).toBe(2 * STEP_MS);
    expect(vi.getTimerCount()).toBe(0);

    setHidden(false);
    // The clock counts the half step before the window was hidden, not the minute it was away.
    expect(times()[0]).toBe(2.5 * STEP_MS);
    vi.advanceTimersByTime(STEP_MS);
    expect(times()[0]).toBe(3.5 * STEP_MS);
    stop();
  });

  it("holds the first key frame under reduced motion and starts when the preference goes", () => {
    const motion = mockReducedMotion(true);
    const stop = stepBlobAnimations(() => animations);
    expect(motion.matchMedia).toHaveBeenCalledWith(REDUCED_MOTION);
    vi.advanceTimersByTime(10 * STEP_MS);
    expect(times()).toStrictEqual([0, 0, 0]);
    expect(vi.getTimerCount()).toBe(0);

    motion.set(false);
    vi.advanceTimersByTime(2 * STEP_MS);
    expect(times()[0]).toBe(2 * STEP_MS);

    motion.set(true);
    expect(times()).toStrictEqual([0, 0, 0]);
    vi.advanceTimersByTime(10 * STEP_MS);
    expect(times()).toStrictEqual([0, 0, 0]);
    stop();
  });

  it("stops listening when stopped", () => {
    const motion = mockReducedMotion(false);
    stepBlobAnimations(() => animations)();
    setHidden(true);
    setHidden(false);
    motion.set(false);
    expect(vi.getTimerCount()).toBe(0);
  });
});
