/*
 * The page's side of the report worker. One worker is started on the first export and kept, so
 * the PDF library and the faces it has fetched are loaded once per page; exports run one at a
 * time (the button waits for the last one). A worker that fails to load or dies is dropped and
 * the export fails with its text; the next export starts a new one.
 */
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import type { RenderAnswer, RenderRequest } from "./report-worker";

export interface RenderedReport {
  bytes: Uint8Array;
  /** The analysis type's label in the report's language, for the file name. */
  typeLabel: string;
}

let worker: Worker | null = null;

function reportWorker(): Worker {
  worker ??= new Worker(new URL("./report-worker.ts", import.meta.url), { type: "module", name: "report" });
  return worker;
}

/** Lays the report out and writes it in the worker; rejects with the failure's text. */
export function renderReport(manuscript: Manuscript, row: AnalysisCache): Promise<RenderedReport> {
  const current = reportWorker();
  return new Promise((resolve, reject) => {
    current.onmessage = ({ data }: MessageEvent<RenderAnswer>) => {
      if (data.ok) resolve({ bytes: new Uint8Array(data.bytes), typeLabel: data.typeLabel });
      else reject(data.failure);
    };
    current.onerror = (event) => {
      event.preventDefault();
      current.terminate();
      if (worker === current) worker = null;
      reject(event.message || "the report worker stopped");
    };
    const request: RenderRequest = { manuscript, row };
    current.postMessage(request);
  });
}
