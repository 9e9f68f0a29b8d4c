/*
 * PDF export through the analysis screen in the browser host, for the sample results and the
 * structural result of a 200,000-word novel (the rows bench/report-render.bench.tsx renders
 * under Node). Figures per report: click to written file, the first export of the page and a
 * second one; the longest task on the page's thread while exporting (Chromium's long-task timing);
 * the bytes of the worker script and faces fetched by the click. The first export comes after the
 * result has been on the screen for a few seconds, as when a writer reads it before exporting (the
 * screen readies the worker meanwhile); one case clicks at once. Prints the figures; asserts no time.
 */
import { existsSync, readFileSync, rmSync } from "node:fs";
import type { Page, Request } from "@playwright/test";
import { answerNextDialog, expect, type Host, queueCloudReply, signIn, test } from "../e2e/host";
import { backEnd, importDirectly, reopenLibrary, sampleDocx } from "../e2e/manuscripts";
import { NOVEL_SIZE, sampleRow } from "../src/features/analysis/report/document/report-samples";

type Probe = { longTasks: number[]; clickedAt: number };

/** What the back end adds to the cloud's result when it stores a row. */
const STORED_ONLY = new Set([
  "id",
  "manuscript_id",
  "version_hash",
  "prompt_version",
  "generated_at",
  "credits_used",
  "analysis_type",
]);

/** The cloud's result for a stored row: its sections, the JSON ones as values. */
function cloudResult(row: ReturnType<typeof sampleRow>): Record<string, unknown> {
  const sections = Object.entries(row).filter(([column, value]) => !STORED_ONLY.has(column) && value !== null);
  const result = Object.fromEntries(
    sections.map(([column, value]) => [
      column,
      typeof value === "string" && /^[[{]/.test(value) ? JSON.parse(value) : value,
    ]),
  );
  const { full_report: overall, ...rest } = result;
  return { ...rest, overall_assessment: overall ?? "" };
}

/** How long the result is on the screen before the first click. */
const READING_MS = 4_000;

const CASES = [
  { name: "sample standard", type: "standard", row: sampleRow("en", "standard"), readMs: READING_MS },
  { name: "sample deep", type: "deep", row: sampleRow("en", "deep"), readMs: READING_MS },
  { name: "sample structural", type: "structural", row: sampleRow("en", "structural"), readMs: READING_MS },
  {
    name: "novel structural",
    type: "structural",
    row: sampleRow("en", "structural", NOVEL_SIZE),
    readMs: READING_MS,
  },
  { name: "sample standard clicked at once", type: "standard", row: sampleRow("en", "standard"), readMs: 0 },
];

async function exportOnce(
  page: Page,
  host: Host,
  target: string,
): Promise<{ ms: number; longest: number; bytes: number }> {
  rmSync(target, { force: true });
  await page.evaluate(() => ((window as unknown as Probe).longTasks = []));
  // The worker's own fetches (its script, the faces) count too: they are the export's download.
  let bytes = 0;
  const count = (request: Request) => {
    if (new URL(request.url()).pathname.startsWith("/assets/"))
      void request.sizes().then((sizes) => (bytes += sizes.responseBodySize));
  };
  page.on("requestfinished", count);
  await answerNextDialog(host, target);
  // Timed from the click's arrival in the page (same clock as this process): the driver's own
  // steps before it (waiting for the button to be stable, scrolling) are not the export's.
  await page.evaluate(() => {
    const probe = window as unknown as Probe;
    probe.clickedAt = 0;
    document.addEventListener("click", () => (probe.clickedAt = Date.now()), { capture: true, once: true });
  });
  await page.locator(".analysis-export-btn").click();
  await expect
    .poll(() => existsSync(target) && readFileSync(target).subarray(-6).toString().includes("%%EOF"), {
      timeout: 300_000,
      intervals: [5],
    })
    .toBe(true);
  const written = Date.now();
  const ms = written - (await page.evaluate(() => (window as unknown as Probe).clickedAt));
  await expect(page.locator(".analysis-export-btn")).toBeEnabled();
  page.off("requestfinished", count);
  const longest = await page.evaluate(() => Math.max(0, ...(window as unknown as Probe).longTasks));
  return { ms, longest, bytes };
}

for (const c of CASES) {
  test(`export of the ${c.name} report`, async ({ page, host }, testInfo) => {
    test.setTimeout(600_000);
    await page.goto(host.url);
    await signIn(page);
    const manuscript = await importDirectly(host, sampleDocx(testInfo));
    await queueCloudReply(host, "GET /v1/analysis/job/*", 200, { status: "complete", result: cloudResult(c.row) });
    await backEnd(host, "run_analysis", { manuscriptId: manuscript.id, accessToken: null, analysisType: c.type });
    await reopenLibrary(page);
    await page.locator(".manuscript-card").click();
    // When the warm-up asks for the worker's script and its first face, from the click that opens the result.
    const opened = Date.now();
    const warmUp: Record<string, number> = {};
    page.on("request", (request) => {
      const path = new URL(request.url()).pathname;
      const kind = /report-worker.*\.js$/.test(path) ? "script" : /\.(ttf|otf)$/.test(path) ? "face" : null;
      if (kind) warmUp[kind] ??= Date.now() - opened;
    });
    await page.getByRole("button", { name: "✦ Analyse" }).click();
    await expect(page.locator(".analysis-export-btn")).toBeEnabled();
    const shown = Date.now() - opened;
    await page.evaluate(() => {
      const probe = window as unknown as Probe;
      probe.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) probe.longTasks.push(entry.duration);
      }).observe({ type: "longtask" });
    });

    await page.waitForTimeout(c.readMs);
    const reading = await page.evaluate(() => Math.max(0, ...(window as unknown as Probe).longTasks));
    const target = testInfo.outputPath("report.pdf");
    const first = await exportOnce(page, host, target);
    const second = await exportOnce(page, host, target);
    console.log(
      `${c.name}: first export ${first.ms} ms (longest task ${first.longest.toFixed(0)} ms, ${(first.bytes / 1e6).toFixed(2)} MB fetched), ` +
        `second export ${second.ms} ms (longest task ${second.longest.toFixed(0)} ms), PDF ${(readFileSync(target).length / 1e3).toFixed(0)} kB; ` +
        `result shown at ${shown} ms, worker script asked at ${warmUp.script ?? "-"} ms, first face at ${warmUp.face ?? "-"} ms, ` +
        `longest task while reading ${reading.toFixed(0)} ms`,
    );
  });
}
