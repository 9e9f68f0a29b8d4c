/*
 * The screen of /manuscript/:id/analysis: the header with the type toggle and the run buttons,
 * the error banner, and a body that is the progress view, the result or the introduction.
 */
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import { Breadcrumb } from "@/components/breadcrumb";
import { ErrorBanner } from "@/components/error-banner";
import { ErrorBoundary } from "@/components/error-boundary";
import { LoadingState } from "@/components/loading-state";
import { currentAccessToken } from "@/lib/auth/access-token";
import type { AnalysisType } from "@/lib/bridge/records";
import { noticeText } from "@/lib/i18n/notice";
import { useAppStore } from "@/lib/store/app-store";
import { AnalysisIntro } from "./analysis-intro";
import { AnalysisProgress } from "./analysis-progress";
import { AnalysisReport } from "./analysis-report";
import { AnalysisTypeModal } from "./analysis-type-modal";
import { nextAvailableType } from "./analysis-types";
import { ExportPdfButton } from "./export-pdf-button";
import { TypePill } from "./type-pill";
import { availableTypes, useAnalysisScreen } from "./use-analysis-screen";

function ReportFailed() {
  const { t } = useTranslation();
  return (
    <div className="card analysis-empty-card" role="alert">
      {t("app.screen_error")}
    </div>
  );
}

export function AnalysisPage() {
  const { id = "" } = useParams();
  // Each manuscript's screen starts from scratch, even when only the route's id changes.
  return <AnalysisScreen key={id} id={id} />;
}

function AnalysisScreen({ id }: { id: string }) {
  const { t } = useTranslation();
  const screen = useAnalysisScreen(id);
  const { manuscript, rows, shownType, running, runningType, error } = screen;
  const creditBalance = useAppStore((state) => state.creditBalance);
  const runningAnalysis = useAppStore((state) => state.runningAnalysis);
  const [dialogOpen, setDialogOpen] = useState(false);

  const available = availableTypes(rows);
  const shownRow = rows[shownType];
  const openDialog = () => setDialogOpen(true);
  const run = (type: AnalysisType) => {
    setDialogOpen(false);
    void screen.startRun(type);
  };
  const initialElapsed =
    runningAnalysis !== null && runningAnalysis.manuscriptId === id
      ? Math.max(0, Math.floor((Date.now() - runningAnalysis.startedAt) / 1000))
      : 0;

  let body;
  if (screen.loading) {
    body = <LoadingState />;
  } else if (running) {
    body = <AnalysisProgress manuscript={manuscript} analysisType={runningType} initialElapsed={initialElapsed} />;
  } else if (shownRow !== null) {
    body = (
      <ErrorBoundary key={`${shownType}:${shownRow.id}`} fallback={() => <ReportFailed />}>
        <AnalysisReport
          cache={shownRow}
          onRunDeep={() => run("deep")}
          deepAlreadyExists={rows.deep !== null}
          structuralAlreadyExists={rows.structural !== null}
        />
      </ErrorBoundary>
    );
  } else {
    body = <AnalysisIntro manuscript={manuscript} onRunClick={openDialog} />;
  }

  return (
    <>
      <div className="page-header">
        <div>
          <Breadcrumb
            steps={[
              { to: "/library", label: t("nav.library") },
              { to: `/manuscript/${id}`, label: manuscript?.title ?? "—" },
            ]}
          />
          <div className="analysis-title-row">
            <h1 className="page-title">{t("analysis.title")}</h1>
            {available.length >= 2 && !running ? (
              <TypePill
                type={shownType}
                next={nextAvailableType(shownType, available)}
                onClick={() => screen.setShownType(nextAvailableType(shownType, available))}
              />
            ) : (
              shownRow !== null && shownRow.analysis_type !== "standard" && <TypePill type={shownRow.analysis_type} />
            )}
          </div>
        </div>
        {shownRow !== null && !running && (
          <div className="analysis-header-actions">
            <ExportPdfButton manuscript={manuscript} row={shownRow} setError={screen.setError} />
            <button type="button" className="btn btn-primary" onClick={openDialog}>
              {t("analysis.new_analysis")}
            </button>
          </div>
        )}
      </div>
      <div className="page-body">
        {error !== null && (
          <ErrorBanner
            text={noticeText(t, error)}
            dismissLabel={t("analysis.dismiss")}
            onDismiss={() => screen.setError(null)}
          />
        )}
        {body}
      </div>
      {dialogOpen && (
        <AnalysisTypeModal
          preselect="standard"
          onConfirm={run}
          onCancel={() => setDialogOpen(false)}
          creditBalance={creditBalance}
          onRefreshBalance={() => void useAppStore.getState().fetchCreditBalance(currentAccessToken())}
        />
      )}
    </>
  );
}
