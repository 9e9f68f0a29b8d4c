/*
 * Readies the report worker while the writer reads a result, so the first export does not pay
 * for starting it: once the page is idle, the worker starts, loads its script, the PDF library
 * and the faces, and lays the report out once. Nothing of it runs on the screen's first paint.
 */
import { useEffect } from "react";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { warmReportWorker } from "./render-in-worker";

/** How long the warm-up waits for an idle moment at most, and the wait where idle callbacks are missing. */
const IDLE_DEADLINE_MS = 2_000;
const NO_IDLE_CALLBACK_DELAY_MS = 300;

/** Runs `task` when the page is idle; gives the function that cancels it. */
export function whenIdle(task: () => void): () => void {
  if (typeof requestIdleCallback === "function") {
    const handle = requestIdleCallback(task, { timeout: IDLE_DEADLINE_MS });
    return () => cancelIdleCallback(handle);
  }
  const timer = setTimeout(task, NO_IDLE_CALLBACK_DELAY_MS);
  return () => clearTimeout(timer);
}

/** While a result is shown, warms the report worker for its export. */
export function useReportWarmUp(manuscript: Manuscript | null, row: AnalysisCache | null): void {
  useEffect(() => {
    if (!manuscript || !row) return;
    return whenIdle(() => warmReportWorker(manuscript, row));
  }, [manuscript, row]);
}
