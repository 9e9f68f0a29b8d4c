/* The offer of a deep run under a standard result that the service found worth a closer look. */
import { useTranslation } from "react-i18next";

export function DeepOfferCard({ onRunDeep }: { onRunDeep: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="card analysis-deep-offer">
      <div className="analysis-deep-offer-title">✦ {t("analysis.deep_recommended_title")}</div>
      <div className="analysis-deep-offer-body">{t("analysis.deep_recommended_body")}</div>
      <div>
        <button type="button" className="btn btn-primary" onClick={onRunDeep}>
          {t("analysis.deep_recommended_btn")}
        </button>
      </div>
    </div>
  );
}
