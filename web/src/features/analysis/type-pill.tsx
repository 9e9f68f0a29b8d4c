/*
 * The pill beside the title that names the shown type. With `next` it is the toggle: a click
 * shows the next stored type, and its tooltip names that type. Without, a static badge.
 */
import { useTranslation } from "react-i18next";
import type { AnalysisType } from "@/lib/bridge/records";

const TOGGLE_TOOLTIPS: Record<AnalysisType, string> = {
  standard: "analysis.toggle_switch_standard",
  deep: "analysis.toggle_switch_deep",
  structural: "analysis.toggle_switch_structural",
};

export interface TypePillProps {
  type: string;
  next?: AnalysisType;
  onClick?: () => void;
}

export function TypePill({ type, next, onClick }: TypePillProps) {
  const { t } = useTranslation();
  const toggle = next !== undefined;
  let label: string;
  if (type === "structural") label = `✦ ${t("analysis.structural_badge")}`;
  else if (type === "deep") label = toggle ? `✦ ${t("analysis.deep_badge")}` : t("analysis.deep_badge");
  else if (type === "standard") label = t("analysis.modal_standard_title");
  else return null;

  const className = type === "standard" ? "analysis-type-pill" : "analysis-type-pill pill-accent";
  if (!toggle) return <span className={className}>{label}</span>;
  return (
    <button type="button" className={className} data-tooltip={t(TOGGLE_TOOLTIPS[next])} onClick={onClick}>
      {label}
    </button>
  );
}
