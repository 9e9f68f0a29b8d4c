/*
 * The page's side of the report worker. One worker is kept while it works, so the PDF library
 * and the faces it has read load once. Every export is a request with its own id and is
 * settled only by the answer with that id, so exports started on different screens, however
 * they overlap, each get their own report. A worker that dies, stops answering in the time its
 * reports' sizes allow, or sends what cannot be read fails the exports it holds and nothing
 * else; the next export or warm-up starts a new one.
 */
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import type { RenderAnswer, WorkerRequest } from "./report-worker";

export interface RenderedReport {
  bytes: Uint8Array;
  /** The analysis type's label in the report's language, for the file name. */
  typeLabel: string;
}

/** Failure texts; none holds a phrase of the export's specific messages, so each shows the general one. */
export const WORKER_STOPPED = "the report worker stopped";
export const WORKER_UNREADABLE = "the report worker sent an answer that could not be read";
export const WORKER_TIMED_OUT = "the report worker did not answer in time";

/**
 * How long an export may wait for its answer: a first export on a busy machine (worker start,
 * library, faces) with room to spare, and more for each kilobyte of the analysis to lay out (a
 * novel's structural analysis takes a few seconds).
 */
export const BASE_TIMEOUT_MS = 60_000;
export const TIMEOUT_MS_PER_KB = 40;

export function renderTimeout(row: AnalysisCache): number {
  const chars = Object.values(row).reduce((sum, value) => sum + (typeof value === "string" ? value.length : 0), 0);
  return BASE_TIMEOUT_MS + Math.ceil(chars / 1024) * TIMEOUT_MS_PER_KB;
}

interface Held {
  resolve(report: RenderedReport): void;
  reject(failure: string): void;
  timer: ReturnType<typeof setTimeout>;
}

let nextId = 1;

/** One worker and the exports it holds. */
class ReportWorker {
  private readonly worker = new Worker(new URL("./report-worker.ts", import.meta.url), {
    type: "module",
    name: "report",
  });
  private readonly held = new Map<number, Held>();
  private readonly warmed = new Set<string | null>();

  constructor(private readonly ended: (worker: ReportWorker) => void) {
    this.worker.onmessage = ({ data }: MessageEvent<RenderAnswer>) => this.settle(data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.end(WORKER_STOPPED);
    };
    this.worker.onmessageerror = () => this.end(WORKER_UNREADABLE);
  }

  render(manuscript: Manuscript, row: AnalysisCache): Promise<RenderedReport> {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => this.end(WORKER_TIMED_OUT), renderTimeout(row));
      this.held.set(id, { resolve, reject, timer });
      this.post({ kind: "render", id, manuscript, row });
    });
  }

  warm(languageCode: string | null): void {
    if (this.warmed.has(languageCode)) return;
    this.warmed.add(languageCode);
    this.post({ kind: "warm", languageCode });
  }

  private post(request: WorkerRequest): void {
    this.worker.postMessage(request);
  }

  private settle(answer: RenderAnswer): void {
    const held = this.held.get(answer?.id);
    // An answer for no export this worker holds (one it already failed) has no one to go to.
    if (!held) return;
    this.held.delete(answer.id);
    clearTimeout(held.timer);
    if (answer.ok && answer.bytes instanceof ArrayBuffer)
      held.resolve({ bytes: new Uint8Array(answer.bytes), typeLabel: answer.typeLabel });
    else if (!answer.ok && typeof answer.failure === "string") held.reject(answer.failure);
    else held.reject(WORKER_UNREADABLE);
  }

  private end(failure: string): void {
    this.worker.terminate();
    this.ended(this);
    const held = [...this.held.values()];
    this.held.clear();
    for (const { reject, timer } of held) {
      clearTimeout(timer);
      reject(failure);
    }
  }
}

let current: ReportWorker | null = null;

function reportWorker(): ReportWorker {
  current ??= new ReportWorker((ended) => {
    if (current === ended) current = null;
  });
  return current;
}

/** Lays the report out and writes it in the worker; rejects with the failure's text. */
export function renderReport(manuscript: Manuscript, row: AnalysisCache): Promise<RenderedReport> {
  return reportWorker().render(manuscript, row);
}

/** Starts the worker if none runs and has it load the library and the faces of reports in the language. */
export function warmReportWorker(languageCode: string | null): void {
  reportWorker().warm(languageCode);
}
