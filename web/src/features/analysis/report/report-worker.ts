/*
 * The report worker: lays out and writes one report per request, off the page's thread, and
 * answers with the PDF's bytes or the failure's text.
 */
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";
import { renderReport } from "./render-report";

export interface RenderRequest {
  manuscript: Manuscript;
  row: AnalysisCache;
}

export type RenderAnswer = { ok: true; bytes: ArrayBuffer; typeLabel: string } | { ok: false; failure: string };

export async function answerRequest({ manuscript, row }: RenderRequest): Promise<RenderAnswer> {
  try {
    const { pdf, typeLabel } = await renderReport(manuscript, row);
    return { ok: true, bytes: await pdf.arrayBuffer(), typeLabel };
  } catch (failure) {
    return { ok: false, failure: failureText(failure) };
  }
}

interface WorkerScope {
  onmessage: ((event: MessageEvent<RenderRequest>) => void) | null;
  postMessage(answer: RenderAnswer, transfer: Transferable[]): void;
}

// Only inside a worker; a test imports this module into a page.
const workerScope = (globalThis as { WorkerGlobalScope?: abstract new () => unknown }).WorkerGlobalScope;
if (workerScope !== undefined && self instanceof workerScope) {
  const scope = self as unknown as WorkerScope;
  scope.onmessage = ({ data }) => {
    void answerRequest(data).then((answer) => scope.postMessage(answer, answer.ok ? [answer.bytes] : []));
  };
}
