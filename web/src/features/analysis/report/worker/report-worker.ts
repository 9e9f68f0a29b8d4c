/*
 * The report worker: lays out and writes reports off the page's thread. Each render request
 * carries the id of the export that sent it, and its answer carries the same id, so however
 * many exports the worker holds, each gets its own report. A warm-up request loads the PDF
 * library (with this script) and a language's faces ahead of the first export; it has no answer.
 */
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";
import { renderReport, warmReport } from "./render-report";

export type WorkerRequest =
  | { kind: "render"; id: number; manuscript: Manuscript; row: AnalysisCache }
  | { kind: "warm"; languageCode: string | null };

export type RenderAnswer =
  { id: number; ok: true; bytes: ArrayBuffer; typeLabel: string } | { id: number; ok: false; failure: string };

export async function answerRequest(id: number, manuscript: Manuscript, row: AnalysisCache): Promise<RenderAnswer> {
  try {
    const { pdf, typeLabel } = await renderReport(manuscript, row);
    return { id, ok: true, bytes: await pdf.arrayBuffer(), typeLabel };
  } catch (failure) {
    return { id, ok: false, failure: failureText(failure) };
  }
}

interface WorkerScope {
  onmessage: ((event: MessageEvent<WorkerRequest>) => void) | null;
  postMessage(answer: RenderAnswer, transfer: Transferable[]): void;
}

/** Serves the requests that reach `scope`: the worker's global scope, or a stand-in in tests. */
export function serveReports(scope: WorkerScope): void {
  // After the first export the worker is as warm as a warm-up would make it.
  let exported = false;
  scope.onmessage = ({ data }) => {
    if (data.kind === "warm") {
      // A face that fails to load now is tried again by the export that needs it.
      void warmReport(data.languageCode, () => !exported).catch(() => undefined);
      return;
    }
    exported = true;
    void answerRequest(data.id, data.manuscript, data.row).then((answer) =>
      // The bytes move to the page instead of being copied.
      scope.postMessage(answer, answer.ok ? [answer.bytes] : []),
    );
  };
}

// Only inside a worker; a test imports this module into a page.
const workerScope = (globalThis as { WorkerGlobalScope?: abstract new () => unknown }).WorkerGlobalScope;
if (workerScope !== undefined && self instanceof workerScope) serveReports(self as unknown as WorkerScope);
