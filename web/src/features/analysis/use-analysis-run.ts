/*
 * The analysis screen's runs: the one it starts, or the one it resumes, and the poll for the
 * row of a resumed run.
 *
 * A run outlives the screen: its command keeps going in the back end, and only the store's
 * running marker survives a visit elsewhere. A screen opened while the marker names its
 * manuscript resumes the progress view and polls for the row; it also watches the marker, since
 * the run's own reply goes to the screen that started it. Each run ends only its own marker.
 *
 * Before a run deletes the stored result of its type, the balance is read afresh, so a run the
 * balance cannot pay for deletes nothing. The poll starts only once that deletion is done, so it
 * can never mistake the old result for the new one; the marker carries that moment, since a
 * screen that resumes the run may open before it. A run that fails (refused before it starts
 * included) leaves its failure with the store as it ends its marker, and the screen that resumed
 * it shows that failure in its banner.
 */
import { useCallback, useEffect, useRef, useState } from "react";
import { currentAccessToken } from "@/lib/auth/access-token";
import { deleteAnalysisCacheByType, getCreditBalance, runAnalysis } from "@/lib/bridge/commands";
import type { AnalysisType } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";
import type { Notice } from "@/lib/i18n/notice";
import { type RunningAnalysis, namesRun, useAppStore } from "@/lib/store/app-store";
import { analysisCosts, asAnalysisType } from "./analysis-types";
import type { AnalysisRows } from "./use-analysis-rows";
import { useResultPoll } from "./use-result-poll";

const INSUFFICIENT = "insufficient_credits:";

export interface AnalysisRun {
  running: boolean;
  runningType: AnalysisType;
  startRun(type: AnalysisType): Promise<void>;
}

export function useAnalysisRun(
  manuscriptId: string,
  resumedRun: RunningAnalysis | null,
  screen: AnalysisRows,
  setError: (notice: Notice | null) => void,
): AnalysisRun {
  const { manuscript, loading, putRow, rereadRows, setShownType } = screen;
  const [running, setRunning] = useState(resumedRun !== null);
  const [runningType, setRunningType] = useState<AnalysisType>(asAnalysisType(resumedRun?.type));
  // Set by the screen's own run once it has deleted the old result.
  const [pollArmed, setPollArmed] = useState(false);

  // The run the screen shows progress for, its own or one it resumed; only it may end the progress.
  const shownRun = useRef<RunningAnalysis | null>(resumedRun);
  const resumed = useRef(resumedRun !== null);
  const marker = useAppStore((state) => state.runningAnalysis);

  // A resumed run ended elsewhere (its reply went to the screen that started it): read what it left.
  useEffect(() => {
    const shown = shownRun.current;
    if (loading || !running || !resumed.current || (shown !== null && namesRun(marker, shown))) return;
    resumed.current = false;
    setRunning(false);
    const ended = useAppStore.getState().endedRun;
    if (shown !== null && ended !== null && namesRun(ended, shown) && ended.failure !== null) setError(ended.failure);
    rereadRows(runningType);
  }, [loading, marker, running, runningType, rereadRows, setError]);

  // A resumed run's row is looked for only once its marker says the old one is gone.
  const resumedCleared = resumedRun !== null && namesRun(marker, resumedRun) && marker?.resultCleared === true;
  useResultPoll({
    active: running && (pollArmed || resumedCleared),
    manuscriptId,
    versionHash: manuscript?.version_hash ?? null,
    type: runningType,
    onRow: (row) => {
      putRow(runningType, row);
      setShownType(runningType);
      setRunning(false);
      if (shownRun.current !== null) useAppStore.getState().clearRunningAnalysis(shownRun.current);
    },
    onGiveUp: () => {
      // The run may still be going on in the back end: its marker stays.
      setRunning(false);
      setError({ key: "analysis.pollError" });
    },
  });

  const startRun = useCallback(
    async (type: AnalysisType) => {
      const store = useAppStore.getState();
      const run = store.setRunningAnalysis(manuscriptId, type);
      shownRun.current = run;
      resumed.current = false;
      setRunningType(type);
      setRunning(true);
      setPollArmed(false);
      setError(null);
      // Screen state is this run's only while the screen still shows it.
      const mine = () => shownRun.current === run;
      let failure: Notice | null = null;
      const fail = (notice: Notice) => {
        failure = notice;
        if (mine()) setError(notice);
      };

      try {
        let balance: number;
        try {
          balance = await getCreditBalance(currentAccessToken(), null);
          // The dialog weighs the store's balance: a refused run must not leave an older, higher one there.
          useAppStore.getState().setCreditBalance(balance);
        } catch (failure) {
          fail({ text: failureText(failure) });
          return;
        }
        const needed = analysisCosts[type];
        if (balance < needed) {
          fail({ key: "analysis.insufficientCredits", values: { balance, needed } });
          return;
        }

        await deleteAnalysisCacheByType(manuscriptId, type);
        useAppStore.getState().markResultCleared(run);
        if (mine()) {
          putRow(type, null);
          setPollArmed(true);
        }
        const row = await runAnalysis(manuscriptId, currentAccessToken(), type);
        if (mine()) {
          putRow(type, row);
          setShownType(type);
        }
        void useAppStore.getState().fetchCreditBalance(currentAccessToken());
      } catch (failure) {
        const text = failureText(failure);
        if (text.startsWith(INSUFFICIENT)) {
          const [, balance = "", needed = ""] = text.split(":");
          fail({ key: "analysis.insufficientCredits", values: { balance, needed } });
        } else {
          fail({ text });
        }
      } finally {
        if (mine()) setRunning(false);
        useAppStore.getState().clearRunningAnalysis(run, failure);
      }
    },
    [manuscriptId, putRow, setShownType, setError],
  );

  return { running, runningType, startRun };
}
