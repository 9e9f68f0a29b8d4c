/* The chapter-by-chapter pacing map: tension dot, chapter with its sag or rush flag, notes, label. */
import { useTranslation } from "react-i18next";
import { type PacingEntry, text } from "./parse-analysis-cache";
import { SectionHeading } from "./report-parts";

/** "high" and "medium" as they are; any other tension is drawn and named as low. */
function tensionOf(entry: PacingEntry): "high" | "medium" | "low" {
  return entry.tension === "high" || entry.tension === "medium" ? entry.tension : "low";
}

function PacingRow({ entry }: { entry: PacingEntry }) {
  const { t } = useTranslation();
  const tension = tensionOf(entry);
  const flag = text(entry.flag);
  const notes = text(entry.notes);
  return (
    <div className={`analysis-pacing-row tension-${tension}`}>
      <span className="analysis-pacing-dot" aria-hidden="true" />
      <div className="analysis-pacing-center">
        <div className="analysis-pacing-chapter">
          {text(entry.chapter)}
          {flag !== "" && (
            <span className="analysis-pacing-flag">
              {t(flag === "sag" ? "analysis.pacing_sag" : "analysis.pacing_rush")}
            </span>
          )}
        </div>
        {notes !== "" && <div className="analysis-pacing-notes">{notes}</div>}
      </div>
      <span className="analysis-pacing-tension">{t(`analysis.tension_${tension}`)}</span>
    </div>
  );
}

export function PacingMapCard({ entries }: { entries: readonly PacingEntry[] }) {
  const { t } = useTranslation();
  return (
    <section>
      <SectionHeading>{t("analysis.report_pacing")}</SectionHeading>
      <div className="card analysis-pacing">
        {entries.map((entry, i) => (
          <PacingRow key={i} entry={entry} />
        ))}
      </div>
    </section>
  );
}
