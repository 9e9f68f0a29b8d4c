/*
 * The analysis screen's state: its reads (use-analysis-rows), its runs and their poll
 * (use-analysis-run) and the one banner both report to. The export keeps its own hook beside
 * its button.
 *
 * States of the body: loading -> progress | result | intro; a run leads from result or intro
 * to progress; progress ends in result when the run's reply or the poll brings the row, else
 * (failed run, poll given up, a resumed run that ended elsewhere) in result or intro.
 */
import { useState } from "react";
import type { Notice } from "@/lib/i18n/notice";
import { useAppStore } from "@/lib/store/app-store";
import { useAnalysisRows } from "./use-analysis-rows";
import { useAnalysisRun } from "./use-analysis-run";

export { availableTypes } from "./use-analysis-rows";

export function useAnalysisScreen(manuscriptId: string) {
  const [error, setError] = useState<Notice | null>(null);
  // The run under way when the screen opens, if it is this manuscript's: the screen resumes it.
  const [resumedRun] = useState(() => {
    const marker = useAppStore.getState().runningAnalysis;
    return marker !== null && marker.manuscriptId === manuscriptId ? marker : null;
  });
  const screen = useAnalysisRows(manuscriptId, resumedRun === null, setError);
  const run = useAnalysisRun(manuscriptId, resumedRun, screen, setError);
  return { ...screen, ...run, error, setError };
}
