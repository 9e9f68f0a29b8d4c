/* The findings the service is less sure of, listed under "Worth a closer look". */
import { useTranslation } from "react-i18next";

export function PossibleFindings({ items }: { items?: readonly string[] | null }) {
  const { t } = useTranslation();
  if (!items || items.length === 0) return null;
  return (
    <div className="analysis-possible">
      <div className="analysis-possible-title">{t("analysis.possible_findings")}</div>
      <ul className="analysis-possible-list">
        {items.map((item, i) => (
          <li key={i}>{item}</li>
        ))}
      </ul>
    </div>
  );
}
