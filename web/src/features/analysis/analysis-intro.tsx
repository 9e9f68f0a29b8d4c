/* What the screen shows before a manuscript's first analysis: what it covers, and the run button. */
import { useTranslation } from "react-i18next";
import { TextWithBold } from "@/components/text-with-bold";
import type { Manuscript } from "@/lib/bridge/records";

export interface AnalysisFeatureTileProps {
  icon: string;
  label: string;
  desc: string;
}

export function AnalysisFeatureTile({ icon, label, desc }: AnalysisFeatureTileProps) {
  return (
    <div className="analysis-feature-tile">
      <span className="analysis-feature-icon" aria-hidden="true">
        {icon}
      </span>
      <span className="analysis-feature-label">{label}</span>
      <span className="analysis-feature-desc">{desc}</span>
    </div>
  );
}

const FEATURES = [
  ["👤", "characters"],
  ["⏱", "timeline"],
  ["🧵", "plot"],
  ["📝", "assessment"],
] as const;

export interface AnalysisIntroProps {
  manuscript: Manuscript | null;
  onRunClick: () => void;
}

export function AnalysisIntro({ manuscript, onRunClick }: AnalysisIntroProps) {
  const { t } = useTranslation();
  const title = manuscript?.title ?? "your manuscript";
  return (
    <div className="analysis-intro">
      <div className="analysis-intro-icon" aria-hidden="true">
        ✦
      </div>
      <h2 className="analysis-intro-title">{t("analysis.intro_title")}</h2>
      <p className="analysis-intro-body">
        <TextWithBold i18nKey="analysis.intro_body" values={{ title }} />
      </p>
      <div className="analysis-feature-grid">
        {FEATURES.map(([icon, name]) => (
          <AnalysisFeatureTile
            key={name}
            icon={icon}
            label={t(`analysis.feature_${name}`)}
            desc={t(`analysis.feature_${name}_desc`)}
          />
        ))}
      </div>
      <div className="analysis-credit-note">{t("analysis.credit_note")}</div>
      <button type="button" className="btn btn-primary analysis-run-btn" onClick={onRunClick}>
        {t("analysis.run")}
      </button>
    </div>
  );
}
