import { describe, expect, it, vi } from "vitest";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { type RenderAnswer, type WorkerRequest, serveReports } from "./report-worker";
import { sampleManuscript, sampleRow } from "../document/report-samples";

const library = vi.hoisted(() => ({
  renderReport: vi.fn(),
  warmReport: vi.fn(),
}));
vi.mock("./render-report", () => library);

function worker() {
  const posted: { answer: RenderAnswer; transfer: Transferable[] }[] = [];
  const scope = {
    onmessage: null as ((event: MessageEvent<WorkerRequest>) => void) | null,
    postMessage: (answer: RenderAnswer, transfer: Transferable[]) => posted.push({ answer, transfer }),
  };
  serveReports(scope);
  const send = (data: WorkerRequest) => scope.onmessage!({ data } as MessageEvent<WorkerRequest>);
  return { posted, send };
}

const render = (id: number, title: string): WorkerRequest => ({
  kind: "render",
  id,
  manuscript: { ...sampleManuscript("en"), title },
  row: sampleRow("en", "deep"),
});

describe("the report worker", () => {
  it("answers each render with its request's id and hands the bytes over instead of copying them", async () => {
    let finishSlow: () => void = () => undefined;
    library.renderReport.mockImplementation(async (manuscript: Manuscript, row: AnalysisCache) => {
      if (manuscript.title === "Slow") await new Promise<void>((resolve) => (finishSlow = resolve));
      if (manuscript.title === "Broken") throw new Error("Failed to fetch font");
      return { pdf: new Blob([manuscript.title]), typeLabel: row.analysis_type };
    });
    const { posted, send } = worker();
    send(render(7, "Slow"));
    send(render(8, "Fast"));
    send(render(9, "Broken"));
    await vi.waitFor(() => expect(posted).toHaveLength(2));
    finishSlow();
    await vi.waitFor(() => expect(posted).toHaveLength(3));

    const byId = new Map(posted.map(({ answer, transfer }) => [answer.id, { answer, transfer }]));
    for (const [id, title] of [
      [7, "Slow"],
      [8, "Fast"],
    ] as const) {
      const { answer, transfer } = byId.get(id)!;
      if (!answer.ok) throw new Error(answer.failure);
      expect(new TextDecoder().decode(answer.bytes)).toBe(title);
      expect(transfer).toEqual([answer.bytes]);
    }
    expect(byId.get(9)).toEqual({ answer: { id: 9, ok: false, failure: "Failed to fetch font" }, transfer: [] });
  });

  it("lays out its warm-up pages only while no export has come", () => {
    library.renderReport.mockResolvedValue({ pdf: new Blob(["x"]), typeLabel: "deep" });
    library.warmReport.mockResolvedValue(undefined);
    const { send } = worker();
    send({ kind: "warm", languageCode: "de" });
    const [, stillIdle] = library.warmReport.mock.calls.at(-1)! as [string, () => boolean];
    expect(stillIdle()).toBe(true);
    send(render(1, "A"));
    expect(stillIdle()).toBe(false);
  });
});
