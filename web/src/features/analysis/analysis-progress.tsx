/*
 * Shown while a run is under way. The back end reports nothing until the result is there, so
 * the view tells the story of progressStage against the seconds since the run began and types
 * writing tips meanwhile; the screen replaces it as soon as the result arrives.
 *
 * A view that replaces the focused control (Run in the type dialog) takes focus itself. Its
 * status region starts empty and speaks from the first tick of the clock on: a region that
 * arrives already filled is not read out, and the typed tip stays outside it.
 */
import { useLayoutEffect, useMemo, useRef, useState } from "react";
import type { TFunction } from "i18next";
import { useTranslation } from "react-i18next";
import type { AnalysisType, Manuscript } from "@/lib/bridge/records";
import { focusLost } from "@/lib/hooks/use-focus-keeper";
import { progressStage } from "./progress-stage";
import { useProgressTimers } from "./use-progress-timers";

export interface AnalysisProgressProps {
  manuscript: Manuscript | null;
  analysisType: AnalysisType;
  initialElapsed?: number;
}

/** The catalogue's writing tips in the current language. */
function tipTexts(t: TFunction): string[] {
  const list: unknown = t("analysis.tips", { returnObjects: true });
  return Array.isArray(list) ? list.filter((tip): tip is string => typeof tip === "string") : [];
}

/** 0 .. count - 1 in a random order (Fisher-Yates). */
function shuffledIndices(count: number): number[] {
  const order = Array.from({ length: count }, (_, i) => i);
  for (let i = order.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    [order[i], order[j]] = [order[j] as number, order[i] as number];
  }
  return order;
}

function stepClass(step: number, pass: number): string {
  if (step === pass) return "analysis-running-step step-active";
  return step < pass ? "analysis-running-step step-done" : "analysis-running-step";
}

export function AnalysisProgress({ manuscript, analysisType, initialElapsed = 0 }: AnalysisProgressProps) {
  const { t } = useTranslation();
  // The order is drawn once; the texts follow the interface language (t changes with it).
  const [order] = useState(() => shuffledIndices(tipTexts(t).length));
  const tips = useMemo(() => {
    const texts = tipTexts(t);
    return order.flatMap((i) => (texts[i] === undefined ? [] : [texts[i]]));
  }, [order, t]);
  const { elapsed, tip } = useProgressTimers(initialElapsed, tips);
  const stage = progressStage(elapsed, manuscript?.word_count, analysisType);
  const view = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (focusLost()) view.current?.focus();
  }, []);
  const message = t(stage.messageKey, stage.values);
  const phase = t(stage.phaseKey);

  return (
    <div className="analysis-running" ref={view} tabIndex={-1} role="group" aria-label={phase}>
      <div className="visually-hidden" role="status">
        {elapsed > initialElapsed ? `${phase}. ${message}` : ""}
      </div>
      <div className="analysis-running-icon" aria-hidden="true">
        ✦
      </div>
      <div className="analysis-running-message" aria-hidden="true">
        {message}
      </div>
      <div className="analysis-running-phase" aria-hidden="true">
        {phase}
      </div>
      <div className="analysis-running-steps" aria-hidden="true">
        {[1, 2, 3].map((step) => (
          <div key={step} className={stepClass(step, stage.pass)} />
        ))}
      </div>
      <div className="analysis-running-tip-divider" />
      <div className="analysis-running-tip" ref={tip.boxRef}>
        <span ref={tip.textRef} />
        <span className="analysis-running-caret" ref={tip.caretRef}>
          |
        </span>
      </div>
    </div>
  );
}
