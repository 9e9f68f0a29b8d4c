/*
 * "Export PDF": renders the shown analysis as a report in the manuscript's language, asks where
 * to save it, and writes it through the file commands the save dialog has just admitted for that
 * one path. Rendering comes first, so a report that cannot be made never opens the dialog. The
 * report is read, laid out and written in a worker that loads the PDF library on the first
 * export; the page's start-up never pays for it and its thread stays free meanwhile. Failures,
 * the worker's included, reach the screen's banner as catalogue keys, worded in the interface
 * language there.
 */
import { useCallback, useRef, useState } from "react";
import { saveFileDialog, writeFile } from "@/lib/bridge/plugins";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";
import type { Notice } from "@/lib/i18n/notice";
import { renderReport } from "./render-in-worker";

export type ExportErrorKey =
  | "analysis.export_error_permission"
  | "analysis.export_error_locked"
  | "analysis.export_error_disk"
  | "analysis.export_error";

const ERROR_KEYS: [string[], ExportErrorKey][] = [
  [["permission denied", "access is denied"], "analysis.export_error_permission"],
  [["being used by another", "resource busy", "locked"], "analysis.export_error_locked"],
  [["no space left", "disk full", "not enough space"], "analysis.export_error_disk"],
];

/**
 * The message for a failure text: the first whose phrases it holds, in any letter case. The
 * chosen path, which the file commands' failures quote, is left out, so that the words of a title
 * or folder ("The Locked Room") never pick the message.
 */
export function exportErrorKey(failure: string, path?: string): ExportErrorKey {
  const text = (path ? failure.split(path).join(" ") : failure).toLowerCase();
  return (
    ERROR_KEYS.find(([phrases]) => phrases.some((phrase) => text.includes(phrase)))?.[1] ?? "analysis.export_error"
  );
}

export interface ExportSource {
  manuscript: Manuscript | null;
  row: AnalysisCache | null;
}

export interface ExportScreen {
  setExporting(exporting: boolean): void;
  setError(notice: Notice | null): void;
}

export async function exportReportPdf({ manuscript, row }: ExportSource, screen: ExportScreen): Promise<void> {
  if (!row || !manuscript) return;
  screen.setExporting(true);
  screen.setError(null);
  let path: string | null | undefined;
  try {
    const report = await renderReport(manuscript, row);
    path = await saveFileDialog(
      [{ name: "PDF", extensions: ["pdf"] }],
      `${manuscript.title} – ${report.typeLabel}.pdf`,
    );
    if (path === null || path === undefined) return;
    // The write replaces the file in one step; the old report stays until the new one is whole.
    await writeFile(path, report.bytes);
  } catch (failure) {
    screen.setError({ key: exportErrorKey(failureText(failure), path ?? undefined) });
  } finally {
    screen.setExporting(false);
  }
}

/**
 * The analysis screen's export: the exporting flag, and the handler of its button, which
 * exports the manuscript and row the screen shows at the moment of the click.
 */
export function useReportExport(source: ExportSource, setError: (notice: Notice | null) => void) {
  const [exporting, setExporting] = useState(false);
  const running = useRef(false);
  const { manuscript, row } = source;
  const start = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    try {
      await exportReportPdf({ manuscript, row }, { setExporting, setError });
    } finally {
      running.current = false;
    }
  }, [manuscript, row, setError]);
  return { exporting, exportReportPdf: start };
}
