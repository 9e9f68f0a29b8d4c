/*
 * The type dialog: three options, the balance against the selected option's cost, and the run
 * button, enabled only when the known balance covers that cost. It shows the balance the store
 * holds and fetches nothing by itself; the refresh link asks for it again.
 */
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { CreditCoinIcon } from "@/components/credit-coin-icon";
import { Modal } from "@/components/modal";
import type { AnalysisType } from "@/lib/bridge/records";
import { ANALYSIS_TYPES, analysisCosts } from "./analysis-types";

export interface AnalysisTypeModalProps {
  preselect: AnalysisType;
  onConfirm: (type: AnalysisType) => void;
  onCancel: () => void;
  creditBalance: number | null;
  onRefreshBalance: () => void;
}

const RUN_LABELS: Record<AnalysisType, string> = {
  standard: "analysis.run",
  deep: "analysis.modal_run_deep",
  structural: "analysis.modal_run_structural",
};

/** Whether a run of the type may start with this balance. */
export function canRun(type: AnalysisType, balance: number | null): boolean {
  return balance !== null && balance >= analysisCosts[type];
}

function BalanceLine({
  type,
  balance,
  onRefresh,
}: {
  type: AnalysisType;
  balance: number | null;
  onRefresh: () => void;
}) {
  const { t } = useTranslation();
  if (balance === null) {
    return (
      <div className="analysis-modal-balance balance-short">
        <CreditCoinIcon size={12} />
        <span>{t("analysis.balance_unknown")}</span>{" "}
        <button type="button" className="analysis-modal-refresh" onClick={onRefresh}>
          {t("analysis.refresh_balance")}
        </button>
      </div>
    );
  }
  if (!canRun(type, balance)) {
    return (
      <div className="analysis-modal-balance balance-short">
        <CreditCoinIcon size={12} />
        <span>{t("settings.credits_modal_insufficient", { needed: analysisCosts[type], balance })}</span>
      </div>
    );
  }
  return (
    <div className="analysis-modal-balance">
      <CreditCoinIcon size={12} />
      <span>{balance}</span>
    </div>
  );
}

export function AnalysisTypeModal({
  preselect,
  onConfirm,
  onCancel,
  creditBalance,
  onRefreshBalance,
}: AnalysisTypeModalProps) {
  const { t } = useTranslation();
  const [selected, setSelected] = useState<AnalysisType>(preselect);

  return (
    <Modal
      labelledBy="analysis-modal-title"
      onClose={onCancel}
      overlayClassName="analysis-modal-overlay"
      className="analysis-modal"
    >
      <h2 id="analysis-modal-title" className="analysis-modal-title">
        {t("analysis.modal_title")}
      </h2>
      <p className="analysis-modal-subtitle">{t("analysis.modal_subtitle")}</p>
      <div className="analysis-type-options">
        {ANALYSIS_TYPES.map((type) => (
          <button
            key={type}
            type="button"
            className={type === selected ? "analysis-type-option selected" : "analysis-type-option"}
            aria-pressed={type === selected}
            data-autofocus={type === selected ? true : undefined}
            onClick={() => setSelected(type)}
          >
            <span className="analysis-type-option-head">
              <span className="analysis-type-option-title">
                {type !== "standard" && "✦ "}
                {t(`analysis.modal_${type}_title`)}
              </span>
              <span className="analysis-type-option-credit">{t(`analysis.modal_${type}_credit`)}</span>
            </span>
            <span className="analysis-type-option-desc">{t(`analysis.modal_${type}_desc`)}</span>
          </button>
        ))}
      </div>
      <BalanceLine type={selected} balance={creditBalance} onRefresh={onRefreshBalance} />
      <div className="analysis-modal-actions">
        <button type="button" className="btn btn-ghost" onClick={onCancel}>
          {t("analysis.dismiss")}
        </button>
        <button
          type="button"
          className="btn btn-primary"
          disabled={!canRun(selected, creditBalance)}
          onClick={() => onConfirm(selected)}
        >
          {t(RUN_LABELS[selected])}
        </button>
      </div>
    </Modal>
  );
}
