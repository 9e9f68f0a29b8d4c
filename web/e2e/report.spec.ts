import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import type { Page, TestInfo } from "@playwright/test";
import { answerNextDialog, expect, type Host, signIn, test } from "./host";
import { backEnd, importDirectly, reopenLibrary, sampleDocx } from "./manuscripts";

// Rendering a report takes a few seconds on a busy machine.
test.setTimeout(120_000);

test.beforeEach(async ({ page, host }) => {
  await page.goto(host.url);
  await signIn(page);
});

/** Imports the sample, stores a deep analysis of it and opens its analysis screen. */
async function openAnalysis(page: Page, host: Host, testInfo: TestInfo, file?: string): Promise<string> {
  const manuscript = await importDirectly(host, sampleDocx(testInfo, file));
  await backEnd(host, "run_analysis", { manuscriptId: manuscript.id, accessToken: null, analysisType: "deep" });
  await reopenLibrary(page);
  await page.locator(".manuscript-card").click();
  await page.getByRole("button", { name: "✦ Analyse" }).click();
  await expect(exportButton(page)).toBeEnabled();
  return manuscript.title;
}

const exportButton = (page: Page) => page.locator(".analysis-export-btn");

/** The addresses of the report faces the page and its workers fetch. */
function fetchedFaces(page: Page): string[] {
  const faces: string[] = [];
  page.context().on("request", (request) => {
    const path = new URL(request.url()).pathname;
    if (/\.(ttf|otf)$/.test(path)) faces.push(path);
  });
  return faces;
}

/** The rows of `pdffonts` for the file. */
const fontRows = (file: string) => execFileSync("pdffonts", [file], { encoding: "utf8" }).trim().split("\n").slice(2);

test("an export writes the report where the save dialog points, replacing what was there", async ({
  page,
  host,
}, testInfo) => {
  const faces = fetchedFaces(page);
  const title = await openAnalysis(page, host, testInfo);
  const target = testInfo.outputPath("report.pdf");
  // An older and longer file at the chosen path is replaced whole.
  writeFileSync(target, "x".repeat(3_000_000));
  await answerNextDialog(host, target);
  await exportButton(page).click();

  // The new report replaces the old one in one step: at every read the file is one or the other.
  const head = () => {
    const start = readFileSync(target).subarray(0, 5).toString();
    expect(["xxxxx", "%PDF-"]).toContain(start);
    return start;
  };
  await expect.poll(head, { timeout: 90_000 }).toBe("%PDF-");
  await expect(exportButton(page)).toHaveText("Export PDF");
  await expect(exportButton(page)).toBeEnabled();
  await expect(page.locator(".error-banner")).toHaveCount(0);
  const bytes = readFileSync(target);
  expect(bytes.subarray(-6).toString()).toContain("%%EOF");
  const info = execFileSync("pdfinfo", ["-enc", "UTF-8", target], { encoding: "utf8" });
  expect(info).toMatch(new RegExp(`^Title:\\s+${title} – Deep Analysis$`, "m"));
  const text = execFileSync("pdftotext", [target, "-"], { encoding: "utf8" }).replace(/\s+/g, "");
  for (const label of ["CONTINUITYERRORS", "SHOWVSTELL", "ON-THE-NOSEDIALOGUE"]) expect(text).toContain(label);
  // A report without emoji never fetches the emoji face.
  expect(faces.length).toBeGreaterThan(0);
  expect(faces.filter((path) => path.includes("report-emoji"))).toEqual([]);
});

test("a title with emoji is drawn in the bundled emoji face, embedded", async ({ page, host }, testInfo) => {
  const faces = fetchedFaces(page);
  const title = await openAnalysis(page, host, testInfo, "Harbour 🌊 Letters.docx");
  expect(title).toContain("🌊");
  const target = testInfo.outputPath("report.pdf");
  await answerNextDialog(host, target);
  await exportButton(page).click();
  await expect
    .poll(() => existsSync(target) && readFileSync(target).subarray(-6).toString(), { timeout: 90_000 })
    .toContain("%%EOF");
  await expect(page.locator(".error-banner")).toHaveCount(0);
  expect(faces.some((path) => path.includes("report-emoji"))).toBe(true);
  const rows = fontRows(target);
  expect(rows.some((row) => row.includes("Symbola"))).toBe(true);
  for (const row of rows) expect(row, row).toMatch(/ yes yes yes /);
  const text = execFileSync("pdftotext", ["-enc", "UTF-8", target, "-"], { encoding: "utf8" });
  expect(text).toContain("🌊");
});

test("a cancelled save dialog writes nothing and shows nothing", async ({ page, host }, testInfo) => {
  await openAnalysis(page, host, testInfo);
  await answerNextDialog(host, null);
  await exportButton(page).click();
  await expect(exportButton(page)).toHaveText("Export PDF", { timeout: 90_000 });
  await expect(exportButton(page)).toBeEnabled();
  await expect(page.locator(".error-banner")).toHaveCount(0);
  expect(existsSync(testInfo.outputPath("report.pdf"))).toBe(false);
});

test("a write the system refuses shows the permission message", async ({ page, host }, testInfo) => {
  await openAnalysis(page, host, testInfo);
  // A read-only kernel attribute: opening it for writing fails with "Permission denied", even for root.
  await answerNextDialog(host, "/sys/devices/system/cpu/online");
  await exportButton(page).click();
  await expect(page.locator(".error-banner")).toContainText("Permission denied. Choose a different save location.", {
    timeout: 90_000,
  });
  await expect(exportButton(page)).toBeEnabled();
});
