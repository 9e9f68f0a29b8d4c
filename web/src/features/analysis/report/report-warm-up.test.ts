import { renderHook } from "@testing-library/react";
import type { AnalysisCache } from "@/lib/bridge/records";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useReportWarmUp } from "./report-warm-up";
import { sampleManuscript, sampleRow } from "./report-samples";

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
  it("warms the worker for the shown result only once the page is idle", () => {
    const idle = idleQueue();
    const [manuscript, deep, structural] = [
      sampleManuscript("de"),
      sampleRow("de", "deep"),
      sampleRow("de", "structural"),
    ];
    const { rerender, unmount } = renderHook(({ row }) => useReportWarmUp(manuscript, row), {
      initialProps: { row: null as AnalysisCache | null },
    });
    idle.run();
    expect(warm).not.toHaveBeenCalled();

    rerender({ row: deep });
    // Never while the screen renders.
    expect(warm).not.toHaveBeenCalled();
    idle.run();
    expect(warm.mock.calls).toEqual([[manuscript, deep]]);

    rerender({ row: structural });
    idle.run();
    expect(warm.mock.calls).toEqual([
      [manuscript, deep],
      [manuscript, structural],
    ]);
    unmount();
  });

  it("does not warm for a screen left before the page was idle", () => {
    const idle = idleQueue();
    const { unmount } = renderHook(() => useReportWarmUp(sampleManuscript("en"), sampleRow("en", "deep")));
    unmount();
    idle.run();
    expect(warm).not.toHaveBeenCalled();
  });

  it("waits a moment instead where the browser has no idle callbacks", () => {
    vi.useFakeTimers();
    vi.stubGlobal("requestIdleCallback", undefined);
    const [manuscript, row] = [sampleManuscript("ja"), sampleRow("ja", "deep")];
    renderHook(() => useReportWarmUp(manuscript, row));
    expect(warm).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1_000);
    expect(warm.mock.calls).toEqual([[manuscript, row]]);
  });
});
