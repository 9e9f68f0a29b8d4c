/* The header's PDF export: the shown result as a report, saved where the writer chooses. */
import { useTranslation } from "react-i18next";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import type { Notice } from "@/lib/i18n/notice";
import { useReportExport } from "./report/worker/export-report-pdf";
import { useReportWarmUp } from "./report/worker/report-warm-up";

export interface ExportPdfButtonProps {
  manuscript: Manuscript | null;
  row: AnalysisCache | null;
  /** The screen's banner: cleared when an export starts, its failure message otherwise. */
  setError: (notice: Notice | null) => void;
}

export function ExportPdfButton({ manuscript, row, setError }: ExportPdfButtonProps) {
  const { t } = useTranslation();
  const { exporting, exportReportPdf } = useReportExport({ manuscript, row }, setError);
  // The button shows with a result: the moment to ready the export behind it.
  useReportWarmUp(manuscript !== null && row !== null, manuscript?.language_code ?? null);
  return (
    <button
      type="button"
      className="btn btn-ghost analysis-export-btn"
      disabled={exporting}
      onClick={() => void exportReportPdf()}
    >
      {exporting && <span className="spinner" aria-hidden="true" />}
      {t(exporting ? "analysis.exporting" : "analysis.export_pdf")}
    </button>
  );
}
