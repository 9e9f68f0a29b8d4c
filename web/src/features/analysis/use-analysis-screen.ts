/*
 * The analysis screen's state and the runs it starts.
 *
 * States of the body: loading -> progress | result | intro; a run leads from result or intro
 * to progress; progress ends in result when the run's reply or the poll brings the row, else
 * (failed run, poll given up, a resumed run that ended elsewhere) in result or intro.
 *
 * A run outlives the screen: its command keeps going in the back end, and only the store's
 * running marker survives a visit elsewhere. A screen opened while the marker names its
 * manuscript resumes the progress view and polls for the row; it also watches the marker, since
 * the run's own reply goes to the screen that started it. Each run ends only its own marker.
 *
 * Before a run deletes the stored result of its type, the balance is read afresh, so a run the
 * balance cannot pay for deletes nothing. The poll starts only once that deletion is done, so it
 * can never mistake the old result for the new one.
 */
import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { currentAccessToken } from "@/lib/auth/access-token";
import {
  deleteAnalysisCacheByType,
  getAnalysisCache,
  getCreditBalance,
  getManuscript,
  runAnalysis,
} from "@/lib/bridge/commands";
import type { AnalysisCache, AnalysisType, Manuscript } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";
import { useLatest } from "@/lib/hooks/use-latest";
import { type RunningAnalysis, useAppStore } from "@/lib/store/app-store";
import { ANALYSIS_TYPES, analysisCosts, asAnalysisType, preferredType } from "./analysis-types";

export const POLL_MS = 5000;
export const POLL_FAILURE_LIMIT = 3;

export type Rows = Record<AnalysisType, AnalysisCache | null>;
const NO_ROWS: Rows = { standard: null, deep: null, structural: null };

const INSUFFICIENT = "insufficient_credits:";

/** The types with a row, in the order standard, deep, structural. */
export function availableTypes(rows: Rows): AnalysisType[] {
  return ANALYSIS_TYPES.filter((type) => rows[type] !== null);
}

function sameRun(a: RunningAnalysis | null, b: RunningAnalysis | null): boolean {
  return a !== null && b !== null && a.manuscriptId === b.manuscriptId && a.startedAt === b.startedAt;
}

export function useAnalysisScreen(manuscriptId: string) {
  const { t } = useTranslation();
  // The poll shows its text in the language of the moment; a language change does not restart it.
  const currentT = useLatest(t);
  const [manuscript, setManuscript] = useState<Manuscript | null>(null);
  const [rows, setRows] = useState<Rows>(NO_ROWS);
  const [shownType, setShownType] = useState<AnalysisType>("standard");
  const [loading, setLoading] = useState(true);
  const [running, setRunning] = useState(false);
  const [runningType, setRunningType] = useState<AnalysisType>("standard");
  const [pollArmed, setPollArmed] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // The run the screen shows progress for, its own or one it resumed; only it may end the progress.
  const shownRun = useRef<RunningAnalysis | null>(null);
  const resumed = useRef(false);
  const marker = useAppStore((state) => state.runningAnalysis);

  const putRow = useCallback((type: AnalysisType, row: AnalysisCache | null) => {
    setRows((current) => ({ ...current, [type]: row }));
  }, []);

  /** Reads the three stored rows and shows `prefer` when it has one, else the most thorough. */
  const readRows = useCallback(
    async (hash: string, prefer: AnalysisType | null, isCurrent: () => boolean) => {
      try {
        const read = await Promise.all(ANALYSIS_TYPES.map((type) => getAnalysisCache(manuscriptId, hash, type)));
        if (!isCurrent()) return;
        const next: Rows = { standard: read[0] ?? null, deep: read[1] ?? null, structural: read[2] ?? null };
        setRows(next);
        setShownType(prefer !== null && next[prefer] !== null ? prefer : preferredType(availableTypes(next)));
      } catch (failure) {
        if (isCurrent()) setError(failureText(failure));
      }
    },
    [manuscriptId],
  );

  // Entry: the manuscript, then either the run under way or the stored rows.
  useEffect(() => {
    let current = true;
    const isCurrent = () => current;
    const markerAtOpening = useAppStore.getState().runningAnalysis;
    void (async () => {
      let record: Manuscript | null = null;
      try {
        record = await getManuscript(manuscriptId);
      } catch (failure) {
        if (current) setError(failureText(failure));
      }
      if (!current) return;
      setManuscript(record);
      if (markerAtOpening !== null && markerAtOpening.manuscriptId === manuscriptId) {
        shownRun.current = markerAtOpening;
        resumed.current = true;
        setRunningType(asAnalysisType(markerAtOpening.type));
        setRunning(true);
        setPollArmed(true);
      } else if (record?.version_hash) {
        await readRows(record.version_hash, null, isCurrent);
      }
      if (current) setLoading(false);
    })();
    return () => {
      current = false;
    };
  }, [manuscriptId, readRows]);

  // A resumed run ended elsewhere (its reply went to the screen that started it): read what it left.
  const versionHash = manuscript?.version_hash ?? null;
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  useEffect(() => {
    if (!running || !resumed.current || sameRun(marker, shownRun.current)) return;
    resumed.current = false;
    setRunning(false);
    if (versionHash !== null) void readRows(versionHash, runningType, () => mounted.current);
  }, [marker, running, runningType, versionHash, readRows]);

  // The poll: while a run is under way, look for its row every five seconds.
  useEffect(() => {
    if (!running || !pollArmed || versionHash === null) return;
    const run = shownRun.current;
    let stopped = false;
    let failures = 0;
    const timer = setInterval(() => {
      getAnalysisCache(manuscriptId, versionHash, runningType).then(
        (row) => {
          if (stopped) return;
          failures = 0;
          if (row === null) return;
          putRow(runningType, row);
          setShownType(runningType);
          setRunning(false);
          if (run !== null) useAppStore.getState().clearRunningAnalysis(run);
        },
        () => {
          if (stopped) return;
          failures += 1;
          if (failures < POLL_FAILURE_LIMIT) return;
          // The run may still be going on in the back end: its marker stays.
          stopped = true;
          clearInterval(timer);
          setRunning(false);
          setError(currentT.current("analysis.pollError"));
        },
      );
    }, POLL_MS);
    return () => {
      stopped = true;
      clearInterval(timer);
    };
  }, [running, pollArmed, versionHash, manuscriptId, runningType, putRow, currentT]);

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
      const fail = (text: string) => {
        if (mine()) setError(text);
      };

      try {
        let balance: number;
        try {
          balance = await getCreditBalance(currentAccessToken(), null);
          // The dialog weighs the store's balance: a refused run must not leave an older, higher one there.
          useAppStore.setState({ creditBalance: balance });
        } catch (failure) {
          fail(failureText(failure));
          return;
        }
        const needed = analysisCosts[type];
        if (balance < needed) {
          fail(t("analysis.insufficientCredits", { balance, needed }));
          return;
        }

        await deleteAnalysisCacheByType(manuscriptId, type);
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
          fail(t("analysis.insufficientCredits", { balance, needed }));
        } else {
          fail(text);
        }
      } finally {
        if (mine()) setRunning(false);
        useAppStore.getState().clearRunningAnalysis(run);
      }
    },
    [manuscriptId, putRow, t],
  );

  return {
    manuscript,
    rows,
    shownType,
    setShownType,
    loading,
    running,
    runningType,
    error,
    setError,
    startRun,
  };
}
