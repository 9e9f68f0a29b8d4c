/* Thematic analysis: the coherence notes, then one card per theme. */
import { useTranslation } from "react-i18next";
import { type Theme, type ThematicAnalysis, recordItems, text, textList } from "./parse-analysis-cache";
import { Field, SectionHeading } from "./report-parts";

const PRESENCE_KEYS: Record<string, string> = {
  dominant: "analysis.theme_presence_dominant",
  secondary: "analysis.theme_presence_secondary",
  minor: "analysis.theme_presence_minor",
};

function ThemeCard({ theme }: { theme: Theme }) {
  const { t } = useTranslation();
  const presence = text(theme.presence);
  const presenceKey = Object.hasOwn(PRESENCE_KEYS, presence) ? PRESENCE_KEYS[presence] : undefined;
  const chapters = textList(theme.key_chapters);
  const gaps = text(theme.gaps);
  return (
    <div className="card analysis-theme">
      <div className="analysis-theme-name">{text(theme.name)}</div>
      <div className="analysis-theme-presence">{presenceKey ? t(presenceKey) : presence}</div>
      {chapters.length > 0 && <Field label={t("analysis.field_key_chapters")}>{chapters.join(", ")}</Field>}
      {gaps !== "" && <Field label={t("analysis.field_gaps")}>{gaps}</Field>}
    </div>
  );
}

export function ThematicSection({ thematic }: { thematic: ThematicAnalysis }) {
  const { t } = useTranslation();
  const coherence = text(thematic.coherence_notes);
  const themes = recordItems(thematic.themes);
  return (
    <section>
      <SectionHeading>{t("analysis.report_thematic")}</SectionHeading>
      {coherence !== "" && <div className="card analysis-coherence">{coherence}</div>}
      {themes.length > 0 && (
        <div className="analysis-char-grid">
          {themes.map((theme, i) => (
            <ThemeCard key={i} theme={theme} />
          ))}
        </div>
      )}
    </section>
  );
}
