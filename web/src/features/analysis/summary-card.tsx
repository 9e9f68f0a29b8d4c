/* The overall assessment, with the date the analysis was made. */
import { useTranslation } from "react-i18next";

/** The calendar date in the interface language (full month name), or null for a bad time text. */
export function generatedDate(generatedAt: string, language: string): string | null {
  const date = new Date(generatedAt);
  if (Number.isNaN(date.getTime())) return null;
  return new Intl.DateTimeFormat(language, { year: "numeric", month: "long", day: "numeric" }).format(date);
}

export function SummaryCard({ overall, generatedAt }: { overall: string; generatedAt: string | null | undefined }) {
  const { t, i18n } = useTranslation();
  const date = generatedAt ? generatedDate(generatedAt, i18n.language) : null;
  return (
    <div className="analysis-overall card">
      <div className="analysis-section-label">{t("analysis.report_overall")}</div>
      <div className="analysis-overall-text">{overall}</div>
      {date !== null && <div className="analysis-meta">{t("analysis.generated", { date })}</div>}
    </div>
  );
}
