/* The PDF export button of the analysis header; the export itself is not wired yet. */
import { useTranslation } from "react-i18next";

export function ExportPdfButton() {
  const { t } = useTranslation();
  return (
    <button type="button" className="btn btn-ghost analysis-export-btn" disabled>
      {t("analysis.export_pdf")}
    </button>
  );
}
