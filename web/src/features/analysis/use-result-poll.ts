/*
 * The poll for a run's row: while `active`, one read every five seconds. A row found ends it
 * through `onRow`; three failed reads in a row end it through `onGiveUp` (the run may still be
 * going on in the back end). A read that settles after the poll stopped is ignored.
 */
import { useEffect } from "react";
import { getAnalysisCache } from "@/lib/bridge/commands";
import type { AnalysisCache, AnalysisType } from "@/lib/bridge/records";
import { useLatest } from "@/lib/hooks/use-latest";

export const POLL_MS = 5000;
export const POLL_FAILURE_LIMIT = 3;

export interface ResultPoll {
  active: boolean;
  manuscriptId: string;
  versionHash: string | null;
  type: AnalysisType;
  onRow(row: AnalysisCache): void;
  onGiveUp(): void;
}

export function useResultPoll({ active, manuscriptId, versionHash, type, onRow, onGiveUp }: ResultPoll): void {
  // New handlers (a new language, say) do not restart the poll or its count of failures.
  const handlers = useLatest({ onRow, onGiveUp });
  useEffect(() => {
    if (!active || versionHash === null) return;
    let stopped = false;
    let failures = 0;
    const timer = setInterval(() => {
      getAnalysisCache(manuscriptId, versionHash, type).then(
        (row) => {
          if (stopped) return;
          failures = 0;
          if (row !== null) handlers.current.onRow(row);
        },
        () => {
          if (stopped) return;
          failures += 1;
          if (failures < POLL_FAILURE_LIMIT) return;
          stopped = true;
          clearInterval(timer);
          handlers.current.onGiveUp();
        },
      );
    }, POLL_MS);
    return () => {
      stopped = true;
      clearInterval(timer);
    };
  }, [active, versionHash, manuscriptId, type, handlers]);
}
