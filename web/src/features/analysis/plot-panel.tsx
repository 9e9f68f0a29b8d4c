/* Plot threads, each marked open or resolved, with where it begins and ends. */
import { useTranslation } from "react-i18next";
import { type PlotAnalysis, type PlotThread, isOpenThread, recordItems, text } from "./parse-analysis-cache";

function ThreadBox({ thread }: { thread: PlotThread }) {
  const { t } = useTranslation();
  const open = isOpenThread(thread);
  const resolved = text(thread.resolved);
  const notes = text(thread.notes);
  return (
    <div className="analysis-thread">
      <div className="analysis-thread-header">
        <span className="analysis-thread-name">{text(thread.name)}</span>
        <span className={open ? "analysis-thread-badge badge-open" : "analysis-thread-badge badge-resolved"}>
          {t(open ? "analysis.thread_open" : "analysis.thread_resolved")}
        </span>
      </div>
      <div className="analysis-thread-meta">
        {t("analysis.thread_introduced", { scene: text(thread.introduced) })}
        {!open && resolved !== "" && t("analysis.thread_resolved_suffix", { scene: resolved })}
      </div>
      {notes !== "" && <div className="analysis-thread-notes">{notes}</div>}
    </div>
  );
}

export function PlotPanel({ plot }: { plot: PlotAnalysis }) {
  const { t } = useTranslation();
  const notes = text(plot.notes);
  const threads = recordItems(plot.threads);
  return (
    <div className="analysis-panel card">
      <div className="analysis-section-label">{t("analysis.report_plot")}</div>
      {notes !== "" && <div className="analysis-plot-notes">{notes}</div>}
      {threads.length > 0 && (
        <div className="analysis-thread-list">
          {threads.map((thread, i) => (
            <ThreadBox key={i} thread={thread} />
          ))}
        </div>
      )}
    </div>
  );
}
