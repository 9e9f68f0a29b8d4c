/* Timeline and structure: structure, pacing, notes and the gaps the service noticed. */
import { useTranslation } from "react-i18next";
import { type TimelineAnalysis, text, textList } from "./parse-analysis-cache";
import { Field } from "./report-parts";

export function TimelinePanel({ timeline }: { timeline: TimelineAnalysis }) {
  const { t } = useTranslation();
  const notes = text(timeline.notes);
  const gaps = textList(timeline.potential_gaps);
  return (
    <div className="analysis-panel card">
      <div className="analysis-section-label">{t("analysis.report_timeline")}</div>
      <Field label={t("analysis.field_structure")}>{text(timeline.structure)}</Field>
      <Field label={t("analysis.field_pacing")}>{text(timeline.pacing)}</Field>
      {notes !== "" && <Field label={t("analysis.field_notes")}>{notes}</Field>}
      {gaps.length > 0 && (
        <div className="analysis-gaps">
          <div className="analysis-field-key">{t("analysis.field_gaps")}</div>
          <ul className="analysis-gap-list">
            {gaps.map((gap, i) => (
              <li key={i} className="analysis-gap-item">
                {gap}
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
