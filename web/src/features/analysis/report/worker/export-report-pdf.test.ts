import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import type { RawBody } from "@/lib/bridge/transport";
import type { Notice } from "@/lib/i18n/notice";
import { installFakeTransport } from "@/test/fake-transport";
import { type ExportErrorKey, exportErrorKey, exportReportPdf, useReportExport } from "./export-report-pdf";
import { sampleManuscript, sampleRow } from "../document/report-samples";
import { type RenderAnswer, type WorkerRequest, answerRequest } from "./report-worker";

const render = vi.hoisted(() => vi.fn());
// The PDF library is left out; the report's properties are made as the real module makes them,
// and the worker answers as the real one does, only in the page.
vi.mock("./render-report", async () => {
  const { reportProps } = await import("../document/report-props");
  return {
    renderReport: async (manuscript: Manuscript, row: AnalysisCache) => {
      const props = reportProps(manuscript, row);
      return { pdf: await render(props), typeLabel: props.analysisTypeLabel };
    },
  };
});

class FakeReportWorker {
  static dies = false;
  onmessage: ((event: { data: RenderAnswer }) => void) | null = null;
  onerror: ((event: { message: string; preventDefault(): void }) => void) | null = null;
  onmessageerror: (() => void) | null = null;
  postMessage(request: WorkerRequest) {
    if (request.kind !== "render") return;
    if (FakeReportWorker.dies) {
      queueMicrotask(() =>
        this.onerror?.({ message: "Uncaught RangeError: Out of memory", preventDefault: () => undefined }),
      );
      return;
    }
    void answerRequest(request.id, request.manuscript, request.row).then((data) => this.onmessage?.({ data }));
  }
  terminate() {}
}
vi.stubGlobal("Worker", FakeReportWorker);

const PDF = new TextEncoder().encode("%PDF-1.3 report");

const fake = installFakeTransport();

function screen() {
  const log: string[] = [];
  return {
    log,
    setExporting: (on: boolean) => log.push(on ? "exporting" : "done"),
    setError: (notice: Notice | null) =>
      log.push(`error:${notice === null || !("key" in notice) ? null : `t(${notice.key})`}`),
  };
}

function run(
  manuscript = sampleManuscript("en"),
  row = sampleRow("en", "deep"),
  s = screen(),
): Promise<{ log: string[] }> {
  return exportReportPdf({ manuscript, row }, s).then(() => s);
}

describe("exportReportPdf", () => {
  it("renders, then asks where to save, then writes the report's bytes over the file without removing it first", async () => {
    render.mockImplementation(async () => {
      fake().calls.push({ cmd: "render", args: {} });
      return new Blob([PDF], { type: "application/pdf" });
    });
    fake().answer("plugin:dialog|save", { value: "/home/w/My Novel.pdf" });
    const { log } = await run();

    expect(fake().calls.map((c) => c.cmd)).toEqual(["render", "plugin:dialog|save", "plugin:fs|write_file"]);
    expect(fake().sent("plugin:dialog|save")[0]!.args).toEqual({
      options: {
        filters: [{ name: "PDF", extensions: ["pdf"] }],
        defaultPath: "The Harbour Letters – Deep Analysis.pdf",
      },
    });
    const write = fake().sent("plugin:fs|write_file")[0]!.args as RawBody;
    expect([...write.bytes]).toEqual([...PDF]);
    expect(decodeURIComponent(write.headers.path!)).toBe("/home/w/My Novel.pdf");
    expect(log).toEqual(["exporting", "error:null", "done"]);

    const props = render.mock.calls[0]![0];
    expect(props).toMatchObject({
      analysisType: "deep",
      analysisTypeLabel: "Deep Analysis",
      generatedAt: "2026-12-14T10:30:00.123456+00:00",
    });
    expect(props.strings.appLabel).toBe("QUORVEL  ·  EDITORIAL REPORT");
    expect(props.continuityErrors.confirmed).toHaveLength(2);
  });

  it.each([
    ["en", "structural", "My Novel – Structural Analysis.pdf"],
    ["de", "deep", "My Novel – Tiefenanalyse.pdf"],
    ["DE-at", "standard", "My Novel – Standardanalyse.pdf"],
    ["nl", "deep", "My Novel – Deep Analysis.pdf"],
    [null, "anything", "My Novel – Standard Analysis.pdf"],
  ])("names the file in the report's language (%s, %s)", async (code, type, name) => {
    render.mockResolvedValue(new Blob([PDF]));
    fake().answer("plugin:dialog|save", { value: null });
    await run({ ...sampleManuscript("en"), title: "My Novel", language_code: code }, sampleRow("en", type));
    expect(
      (fake().sent("plugin:dialog|save")[0]!.args as { options: { defaultPath: string } }).options.defaultPath,
    ).toBe(name);
  });

  it("keeps the title's characters as they are in the file name", async () => {
    render.mockResolvedValue(new Blob([PDF]));
    await run({ ...sampleManuscript("en"), title: 'Who/What: "A" tale?' });
    expect(
      (fake().sent("plugin:dialog|save")[0]!.args as { options: { defaultPath: string } }).options.defaultPath,
    ).toBe('Who/What: "A" tale? – Deep Analysis.pdf');
  });

  it("writes nothing and shows nothing when the dialog is cancelled", async () => {
    render.mockResolvedValue(new Blob([PDF]));
    fake().answer("plugin:dialog|save", { value: null });
    const { log } = await run();
    expect(fake().calls.map((c) => c.cmd)).toEqual(["plugin:dialog|save"]);
    expect(log).toEqual(["exporting", "error:null", "done"]);
  });

  it("does nothing without a row or a manuscript", async () => {
    const s = screen();
    await exportReportPdf({ manuscript: null, row: sampleRow("en", "deep") }, s);
    await exportReportPdf({ manuscript: sampleManuscript("en"), row: null }, s);
    expect(s.log).toEqual([]);
    expect(fake().calls).toEqual([]);
  });

  it("reports a failed rendering or an unreadable row without opening the dialog", async () => {
    render.mockRejectedValue(new Error("Could not resolve font"));
    const { log } = await run();
    expect(log).toEqual(["exporting", "error:null", "error:t(analysis.export_error)", "done"]);

    render.mockResolvedValue(new Blob([PDF]));
    const bad = await run(sampleManuscript("en"), { ...sampleRow("en", "deep"), pacing_map: "{not json" });
    expect(bad.log).toContain("error:t(analysis.export_error)");
    expect(fake().sent("plugin:dialog|save")).toEqual([]);
  });

  it("gives a failure inside the worker the message it gives today, and starts a new worker after one died", async () => {
    render.mockRejectedValue(new Error("EACCES: permission denied, open '/assets/noto-serif-jp.otf'"));
    expect((await run()).log).toContain("error:t(analysis.export_error_permission)");

    FakeReportWorker.dies = true;
    expect((await run()).log).toEqual(["exporting", "error:null", "error:t(analysis.export_error)", "done"]);
    expect(fake().sent("plugin:dialog|save")).toEqual([]);

    FakeReportWorker.dies = false;
    render.mockResolvedValue(new Blob([PDF]));
    fake().answer("plugin:dialog|save", { value: "/home/w/r.pdf" });
    await run();
    expect([...(fake().sent("plugin:fs|write_file")[0]!.args as RawBody).bytes]).toEqual([...PDF]);
  });

  it("shows the message of a failed write", async () => {
    render.mockResolvedValue(new Blob([PDF]));
    fake().answer("plugin:dialog|save", { value: "/ro/report.pdf" }).answer("plugin:fs|write_file", {
      error: "failed to open file at path: /ro/report.pdf with error: Permission denied (os error 13)",
    });
    const { log } = await run();
    expect(log).toEqual(["exporting", "error:null", "error:t(analysis.export_error_permission)", "done"]);
  });

  it.each<[string, string, ExportErrorKey]>([
    ["/home/w/The Locked Room – Deep Analysis.pdf", "Input/output error (os error 5)", "analysis.export_error"],
    ["/home/w/Permission Denied/r.pdf", "No space left on device (os error 28)", "analysis.export_error_disk"],
    ["/home/w/locked/r.pdf", "Permission denied (os error 13)", "analysis.export_error_permission"],
  ])("leaves the words of the chosen path %j out of the message", async (path, reason, key) => {
    render.mockResolvedValue(new Blob([PDF]));
    fake()
      .answer("plugin:dialog|save", { value: path })
      .answer("plugin:fs|write_file", { error: `failed to write file at path: ${path} with error: ${reason}` });
    const { log } = await run();
    expect(log).toContain(`error:t(${key})`);
  });
});

describe("exportErrorKey", () => {
  it.each<[string, ExportErrorKey]>([
    ["failed to open file at path: /x with error: Permission denied (os error 13)", "analysis.export_error_permission"],
    ["ACCESS IS DENIED", "analysis.export_error_permission"],
    ["The process cannot access the file because it is being used by another process", "analysis.export_error_locked"],
    ["Device or Resource Busy (os error 16)", "analysis.export_error_locked"],
    ["the keyring is locked", "analysis.export_error_locked"],
    ["No space left on device (os error 28)", "analysis.export_error_disk"],
    [
      "wrote file at path: /x.pdf but failed to flush its folder with error: No space left on device (os error 28)",
      "analysis.export_error_disk",
    ],
    [
      "wrote file at path: /x.pdf but failed to flush its folder with error: Input/output error (os error 5)",
      "analysis.export_error",
    ],
    ["Disk full", "analysis.export_error_disk"],
    ["There is not enough space on the disk.", "analysis.export_error_disk"],
    ["permission denied: locked, no space left", "analysis.export_error_permission"],
    ["forbidden path: /etc/passwd", "analysis.export_error"],
    ["", "analysis.export_error"],
  ])("%j gives %s", (failure, key) => {
    expect(exportErrorKey(failure)).toBe(key);
  });
});

describe("useReportExport", () => {
  it("is exporting while the dialog is open, starts once for two clicks, and ends enabled", async () => {
    render.mockReset().mockResolvedValue(new Blob([PDF]));
    let answerDialog: (path: string | null) => void = () => undefined;
    fake().answer("plugin:dialog|save", () => new Promise((resolve) => (answerDialog = resolve)));
    const setError = vi.fn();
    const { result } = renderHook(() =>
      useReportExport({ manuscript: sampleManuscript("en"), row: sampleRow("en", "deep") }, setError),
    );

    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = result.current.exportReportPdf();
      void result.current.exportReportPdf();
    });
    await vi.waitFor(() => expect(fake().sent("plugin:dialog|save")).toHaveLength(1));
    expect(result.current.exporting).toBe(true);

    await act(async () => {
      answerDialog(null);
      await first;
    });
    expect(result.current.exporting).toBe(false);
    expect(render).toHaveBeenCalledTimes(1);
    expect(setError).toHaveBeenCalledWith(null);
    expect(setError).not.toHaveBeenCalledWith(expect.objectContaining({ key: expect.stringContaining("export") }));
  });
});
