import { describe, expect, it, vi } from "vitest";
import { ReportDocument } from "./report-document";
import { NOVEL_SIZE, sampleManuscript, sampleRow } from "./report-samples";

const library = vi.hoisted(() => ({
  written: [] as { type: unknown }[],
}));
vi.mock("@react-pdf/renderer", async (original) => ({
  ...(await original<typeof import("@react-pdf/renderer")>()),
  Font: {
    register: () => undefined,
    registerHyphenationCallback: () => undefined,
    getRegisteredFonts: () => ({}),
    load: async () => undefined,
  },
  pdf: (document: { type: unknown }) => {
    library.written.push(document);
    return { toBlob: async () => new Blob(["%PDF"]) };
  },
}));

const { WHOLE_WARM_UP_CHARS, warmReport } = await import("./render-report");

describe("warming up for an export", () => {
  const rowLength = (row: object) =>
    Object.values(row).reduce((sum: number, value) => sum + (typeof value === "string" ? value.length : 0), 0);

  it.each([
    ["a sample deep analysis", sampleRow("en", "deep"), ["pages", "report"]],
    ["a novel's structural analysis", sampleRow("en", "structural", NOVEL_SIZE), ["pages"]],
  ])("lays out %s as %j", async (_, row, written) => {
    expect(rowLength(row) <= WHOLE_WARM_UP_CHARS).toBe(written.includes("report"));
    library.written = [];
    await warmReport(sampleManuscript("en"), row, () => true);
    expect(library.written.map(({ type }) => (type === ReportDocument ? "report" : "pages"))).toEqual(written);
  });

  it("lays out nothing once an export has come", async () => {
    library.written = [];
    await warmReport(sampleManuscript("en"), sampleRow("en", "deep"), () => false);
    expect(library.written).toEqual([]);
  });
});
