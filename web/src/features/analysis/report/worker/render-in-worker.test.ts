import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import type { RenderAnswer, WorkerRequest } from "./report-worker";
import { sampleManuscript, sampleRow } from "../document/report-samples";

/** A worker that answers only when the test says so. */
class FakeWorker {
  static made: FakeWorker[] = [];
  onmessage: ((event: { data: RenderAnswer }) => void) | null = null;
  onerror: ((event: { message: string; preventDefault(): void }) => void) | null = null;
  onmessageerror: ((event: object) => void) | null = null;
  posted: WorkerRequest[] = [];
  terminated = false;
  constructor() {
    FakeWorker.made.push(this);
  }
  postMessage(request: WorkerRequest) {
    this.posted.push(request);
  }
  terminate() {
    this.terminated = true;
  }
  renders() {
    return this.posted.flatMap((r) => (r.kind === "render" ? [r] : []));
  }
  /** Answers the render request with the given id with its manuscript's title as the bytes. */
  answer(id: number) {
    const request = this.renders().find((r) => r.id === id)!;
    this.send({ id, ok: true, bytes: bytesOf(request.manuscript.title).buffer, typeLabel: request.row.analysis_type });
  }
  send(data: RenderAnswer) {
    this.onmessage?.({ data });
  }
  die() {
    this.onerror?.({ message: "Uncaught RangeError: Out of memory", preventDefault: () => undefined });
  }
  garble() {
    this.onmessageerror?.({});
  }
}

const bytesOf = (text: string) => new TextEncoder().encode(text);
const textOf = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

type Module = typeof import("./render-in-worker");
let mod: Module;

beforeEach(async () => {
  FakeWorker.made = [];
  vi.stubGlobal("Worker", FakeWorker);
  // Each test starts with no worker running.
  vi.resetModules();
  mod = await import("./render-in-worker");
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function manuscript(title: string): Manuscript {
  return { ...sampleManuscript("en"), title };
}

interface Export {
  title: string;
  outcome: { report?: string; typeLabel?: string; failure?: string } | null;
}

/** Starts an export of a manuscript with this title and records how it settles. */
function start(title: string, row: AnalysisCache = sampleRow("en", "deep")): Export {
  const e: Export = { title, outcome: null };
  mod.renderReport(manuscript(title), row).then(
    (r) => (e.outcome = { report: textOf(r.bytes), typeLabel: r.typeLabel }),
    (failure: string) => (e.outcome = { failure }),
  );
  return e;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const ids = (worker: FakeWorker) => worker.renders().map((r) => r.id);

/** A small seeded generator, so an order that fails comes back on every run. */
function random(seed: number) {
  let state = seed;
  return (below: number) => {
    state = (Math.imul(state, 1_103_515_245) + 12_345) >>> 0;
    return (state >>> 8) % below;
  };
}

describe("exports through one worker", () => {
  it("gives every export its own report whatever the order of the answers, and ignores answers for no export", async () => {
    for (let seed = 1; seed <= 60; seed++) {
      FakeWorker.made = [];
      vi.resetModules();
      mod = await import("./render-in-worker");
      const next = random(seed);
      const exports = Array.from({ length: 1 + next(6) }, (_, i) => start(`Manuscript ${seed}-${i}`));
      const worker = FakeWorker.made.at(-1)!;
      const pending = [...ids(worker)];
      while (pending.length > 0) {
        // Now and then an answer nobody asked for: a stale or made-up id.
        if (next(3) === 0) worker.send({ id: 10_000 + next(100), ok: true, bytes: new ArrayBuffer(1), typeLabel: "x" });
        const [id] = pending.splice(next(pending.length), 1);
        worker.answer(id!);
        // An answer given twice settles nothing more.
        if (next(4) === 0) worker.send({ id: id!, ok: false, failure: "late" });
      }
      await settle();
      expect(FakeWorker.made).toHaveLength(1);
      expect(worker.terminated).toBe(false);
      for (const e of exports) expect(e.outcome).toEqual({ report: e.title, typeLabel: "deep" });
    }
  });

  it("keeps one worker for later exports and rejects one export with the failure its answer names", async () => {
    const a = start("A");
    const worker = FakeWorker.made[0]!;
    worker.send({ id: ids(worker)[0]!, ok: false, failure: "Failed to fetch font from /assets/x.ttf: 404" });
    const b = start("B");
    worker.answer(ids(worker)[1]!);
    await settle();
    expect(a.outcome).toEqual({ failure: "Failed to fetch font from /assets/x.ttf: 404" });
    expect(b.outcome).toEqual({ report: "B", typeLabel: "deep" });
    expect(FakeWorker.made).toHaveLength(1);
  });

  it("fails an export whose answer is not a report", async () => {
    const a = start("A");
    const worker = FakeWorker.made[0]!;
    worker.send({ id: ids(worker)[0]!, ok: true, bytes: "not bytes", typeLabel: "deep" } as unknown as RenderAnswer);
    await settle();
    expect(a.outcome).toEqual({ failure: mod.WORKER_UNREADABLE });
  });
});

const FAILURES: [string, (worker: FakeWorker) => void, keyof Module][] = [
  ["dies", (w) => w.die(), "WORKER_STOPPED"],
  ["sends what cannot be read", (w) => w.garble(), "WORKER_UNREADABLE"],
  ["hangs", () => vi.advanceTimersByTime(mod.renderTimeout(sampleRow("en", "deep"))), "WORKER_TIMED_OUT"],
];

describe.each(FAILURES)("a worker that %s", (_, fail, text) => {
  it("fails only the exports it holds, and the next export starts a fresh worker", async () => {
    vi.useFakeTimers();
    const done = start("Done");
    const old = FakeWorker.made[0]!;
    old.answer(ids(old)[0]!);
    vi.advanceTimersByTime(1_000);
    const held = [start("Held 1"), start("Held 2")];
    fail(old);
    await vi.advanceTimersByTimeAsync(0);
    expect(old.terminated).toBe(true);
    expect(done.outcome).toEqual({ report: "Done", typeLabel: "deep" });
    for (const e of held) expect(e.outcome).toEqual({ failure: mod[text] });

    const next = start("Next");
    expect(FakeWorker.made).toHaveLength(2);
    const fresh = FakeWorker.made[1]!;
    // The dead worker's late answers and failures reach no one.
    old.answer(ids(old)[1]!);
    old.die();
    fresh.answer(ids(fresh)[0]!);
    await vi.advanceTimersByTimeAsync(0);
    expect(next.outcome).toEqual({ report: "Next", typeLabel: "deep" });
    expect(held[0]!.outcome).toEqual({ failure: mod[text] });
    expect(fresh.terminated).toBe(false);
  });
});

describe("the time an export may take", () => {
  it("grows with the analysis, and a slow answer within it is taken", async () => {
    vi.useFakeTimers();
    const small = sampleRow("en", "deep");
    const large = { ...small, timeline: JSON.stringify(Array.from({ length: 4_000 }, (_, i) => `chapter ${i}`)) };
    expect(mod.renderTimeout(large)).toBeGreaterThan(mod.renderTimeout(small));

    const e = start("Large", large);
    const worker = FakeWorker.made[0]!;
    vi.advanceTimersByTime(mod.renderTimeout(large) - 1);
    worker.answer(ids(worker)[0]!);
    await vi.advanceTimersByTimeAsync(mod.renderTimeout(large));
    expect(e.outcome).toEqual({ report: "Large", typeLabel: "deep" });
    expect(worker.terminated).toBe(false);
  });
});

describe("warming up", () => {
  it("starts the worker once and asks for each language's faces once", () => {
    mod.warmReportWorker("de");
    mod.warmReportWorker("de");
    mod.warmReportWorker("ja");
    start("A");
    expect(FakeWorker.made).toHaveLength(1);
    expect(FakeWorker.made[0]!.posted.map((r) => r.kind + (r.kind === "warm" ? `:${r.languageCode}` : ""))).toEqual([
      "warm:de",
      "warm:ja",
      "render",
    ]);
  });

  it("warms a fresh worker after the warmed one died", () => {
    mod.warmReportWorker("de");
    FakeWorker.made[0]!.die();
    mod.warmReportWorker("de");
    expect(FakeWorker.made).toHaveLength(2);
    expect(FakeWorker.made[1]!.posted).toEqual([{ kind: "warm", languageCode: "de" }]);
  });
});
