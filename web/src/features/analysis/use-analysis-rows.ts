/*
 * The analysis screen's reads: the manuscript, then its three stored rows (one per type) and
 * which of them is shown. A screen that resumes a run reads no rows at entry: the run's hook
 * reads them once that run is over.
 */
import { useCallback, useEffect, useRef, useState } from "react";
import { getAnalysisCache, getManuscript } from "@/lib/bridge/commands";
import type { AnalysisCache, AnalysisType, Manuscript } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";
import type { Notice } from "@/lib/i18n/notice";
import { ANALYSIS_TYPES, preferredType } from "./analysis-types";

export type Rows = Record<AnalysisType, AnalysisCache | null>;
const NO_ROWS: Rows = { standard: null, deep: null, structural: null };

/** The types with a row, in the order standard, deep, structural. */
export function availableTypes(rows: Rows): AnalysisType[] {
  return ANALYSIS_TYPES.filter((type) => rows[type] !== null);
}

export interface AnalysisRows {
  manuscript: Manuscript | null;
  rows: Rows;
  shownType: AnalysisType;
  setShownType(type: AnalysisType): void;
  loading: boolean;
  /** Puts one type's row in place (null: it is gone). */
  putRow(type: AnalysisType, row: AnalysisCache | null): void;
  /** Reads the three rows again and shows `prefer` when it has one, else the most thorough. */
  rereadRows(prefer: AnalysisType): void;
}

export function useAnalysisRows(
  manuscriptId: string,
  readAtEntry: boolean,
  setError: (notice: Notice | null) => void,
): AnalysisRows {
  const [manuscript, setManuscript] = useState<Manuscript | null>(null);
  const [rows, setRows] = useState<Rows>(NO_ROWS);
  const [shownType, setShownType] = useState<AnalysisType>("standard");
  const [loading, setLoading] = useState(true);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const putRow = useCallback((type: AnalysisType, row: AnalysisCache | null) => {
    setRows((current) => ({ ...current, [type]: row }));
  }, []);

  const readRows = useCallback(
    async (hash: string, prefer: AnalysisType | null, isCurrent: () => boolean) => {
      try {
        const read = await Promise.all(ANALYSIS_TYPES.map((type) => getAnalysisCache(manuscriptId, hash, type)));
        if (!isCurrent()) return;
        const next: Rows = { standard: read[0] ?? null, deep: read[1] ?? null, structural: read[2] ?? null };
        setRows(next);
        setShownType(prefer !== null && next[prefer] !== null ? prefer : preferredType(availableTypes(next)));
      } catch (failure) {
        if (isCurrent()) setError({ text: failureText(failure) });
      }
    },
    [manuscriptId, setError],
  );

  // Entry: the manuscript, then (unless a run is being resumed) the stored rows.
  useEffect(() => {
    let current = true;
    const isCurrent = () => current;
    void (async () => {
      let record: Manuscript | null = null;
      try {
        record = await getManuscript(manuscriptId);
      } catch (failure) {
        if (current) setError({ text: failureText(failure) });
      }
      if (!current) return;
      setManuscript(record);
      if (readAtEntry && record?.version_hash) await readRows(record.version_hash, null, isCurrent);
      if (current) setLoading(false);
    })();
    return () => {
      current = false;
    };
  }, [manuscriptId, readAtEntry, readRows, setError]);

  const versionHash = manuscript?.version_hash ?? null;
  const rereadRows = useCallback(
    (prefer: AnalysisType) => {
      if (versionHash !== null) void readRows(versionHash, prefer, () => mounted.current);
    },
    [versionHash, readRows],
  );

  return { manuscript, rows, shownType, setShownType, loading, putRow, rereadRows };
}
