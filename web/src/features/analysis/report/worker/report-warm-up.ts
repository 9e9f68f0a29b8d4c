/*
 * Readies the report worker while the writer reads a result, so the first export does not pay
 * for starting it: once the page is idle, the worker starts and loads its script, the PDF
 * library and the faces of the manuscript's report language. Nothing of it runs on the screen's
 * first paint.
 */
import { useEffect } from "react";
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

/** While a result is shown, warms the report worker for the manuscript's language. */
export function useReportWarmUp(shown: boolean, languageCode: string | null): void {
  useEffect(() => {
    if (!shown) return;
    return whenIdle(() => warmReportWorker(languageCode));
  }, [shown, languageCode]);
}
