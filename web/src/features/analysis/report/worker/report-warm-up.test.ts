import { renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useReportWarmUp } from "./report-warm-up";

const warm = vi.hoisted(() => vi.fn());
vi.mock("./render-in-worker", () => ({ warmReportWorker: warm }));

afterEach(() => {
  warm.mockReset();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

/** Idle callbacks the test runs by hand. */
function idleQueue() {
  const queue = new Map<number, () => void>();
  let next = 1;
  vi.stubGlobal("requestIdleCallback", (task: () => void) => (queue.set(next, task), next++));
  vi.stubGlobal("cancelIdleCallback", (handle: number) => queue.delete(handle));
  return {
    run: () => {
      const tasks = [...queue.values()];
      queue.clear();
      for (const task of tasks) task();
    },
  };
}

describe("useReportWarmUp", () => {
  it("warms the worker for the shown result's language only once the page is idle", () => {
    const idle = idleQueue();
    const { rerender, unmount } = renderHook(({ shown, code }) => useReportWarmUp(shown, code), {
      initialProps: { shown: false, code: "de" as string | null },
    });
    idle.run();
    expect(warm).not.toHaveBeenCalled();

    rerender({ shown: true, code: "de" });
    // Never while the screen renders.
    expect(warm).not.toHaveBeenCalled();
    idle.run();
    expect(warm.mock.calls).toEqual([["de"]]);

    rerender({ shown: true, code: null });
    idle.run();
    expect(warm.mock.calls).toEqual([["de"], [null]]);
    unmount();
  });

  it("does not warm for a screen left before the page was idle", () => {
    const idle = idleQueue();
    const { unmount } = renderHook(() => useReportWarmUp(true, "en"));
    unmount();
    idle.run();
    expect(warm).not.toHaveBeenCalled();
  });

  it("waits a moment instead where the browser has no idle callbacks", () => {
    vi.useFakeTimers();
    vi.stubGlobal("requestIdleCallback", undefined);
    renderHook(() => useReportWarmUp(true, "ja"));
    expect(warm).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1_000);
    expect(warm.mock.calls).toEqual([["ja"]]);
  });
});
