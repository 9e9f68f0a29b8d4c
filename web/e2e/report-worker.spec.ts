/*
 * Exports that overlap, and a report worker that dies in the middle of one. The face files the
 * worker fetches are held back by the test, so an export is still in the worker when the next
 * one starts or when the worker is made to fail.
 */
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page, Route, TestInfo } from "@playwright/test";
import { answerNextDialog, expect, type Host, signIn, test } from "./host";
import { backEnd, type ImportedManuscript, importDirectly, reopenLibrary, sampleDocx } from "./manuscripts";

// Rendering a report takes a few seconds on a busy machine.
test.setTimeout(180_000);

test.beforeEach(async ({ page, host }) => {
  await page.goto(host.url);
  await signIn(page);
});

const exportButton = (page: Page) => page.locator(".analysis-export-btn");

/** Imports a manuscript under the file's name and stores a deep analysis of it. */
async function analysedManuscript(host: Host, testInfo: TestInfo, name: string): Promise<ImportedManuscript> {
  const manuscript = await importDirectly(host, sampleDocx(testInfo, name));
  await backEnd(host, "run_analysis", { manuscriptId: manuscript.id, accessToken: null, analysisType: "deep" });
  return manuscript;
}

async function openAnalysis(page: Page, title: string): Promise<void> {
  await reopenLibrary(page);
  await page.locator(".manuscript-card", { hasText: title }).click();
  await page.getByRole("button", { name: "✦ Analyse" }).click();
  await expect(exportButton(page)).toBeEnabled();
}

/** Holds back every face file until `release`; tells how many were asked for. */
async function holdFaces(page: Page) {
  const held: Route[] = [];
  const pattern = /\/assets\/[^/]+\.(ttf|otf)$/;
  await page.route(pattern, (route) => void held.push(route));
  return {
    asked: () => held.length,
    release: async () => {
      await page.unroute(pattern);
      await Promise.all(held.map((route) => route.continue().catch(() => undefined)));
    },
  };
}

/**
 * Answers each save dialog with a file of the offered name in `folder`, one dialog at a time, so
 * every answer goes to the dialog that asked for it.
 */
async function saveUnderOfferedNames(page: Page, host: Host, folder: string): Promise<string[]> {
  const offered: string[] = [];
  let previous = Promise.resolve();
  await page.route("**/ipc/plugin%3Adialog%7Csave", (route) => {
    const turn = previous.then(async () => {
      const { options } = route.request().postDataJSON() as { options: { defaultPath: string } };
      offered.push(options.defaultPath);
      await answerNextDialog(host, join(folder, options.defaultPath));
      await route.fulfill({ response: await route.fetch() });
    });
    previous = turn.catch(() => undefined);
    return turn;
  });
  return offered;
}

const pdfText = (path: string) => execFileSync("pdftotext", [path, "-"], { encoding: "utf8" });

test("two exports started on two manuscripts' screens each save their own report under their own name", async ({
  page,
  host,
}, testInfo) => {
  const a = await analysedManuscript(host, testInfo, "Lighthouse Keeper.docx");
  const b = await analysedManuscript(host, testInfo, "Orchard Winter.docx");
  const folder = testInfo.outputPath("reports");
  const offered = await saveUnderOfferedNames(page, host, folder);
  mkdirSync(folder, { recursive: true });
  const faces = await holdFaces(page);

  await openAnalysis(page, a.title);
  await exportButton(page).click();
  await expect(exportButton(page)).toBeDisabled();
  await openAnalysis(page, b.title);
  await exportButton(page).click();
  // Both reports are in the worker, waiting for their faces.
  await expect.poll(faces.asked).toBeGreaterThan(0);
  await faces.release();

  const files = [a, b].map(({ title }) => join(folder, `${title} – Deep Analysis.pdf`));
  for (const file of files)
    await expect
      .poll(() => existsSync(file) && readFileSync(file).subarray(-6).toString().includes("%%EOF"), {
        timeout: 120_000,
      })
      .toBe(true);
  expect(offered.sort()).toEqual([`${a.title} – Deep Analysis.pdf`, `${b.title} – Deep Analysis.pdf`]);
  const [textA, textB] = files.map(pdfText);
  expect(textA).toContain(a.title);
  expect(textA).not.toContain(b.title);
  expect(textB).toContain(b.title);
  expect(textB).not.toContain(a.title);
  await expect(exportButton(page)).toBeEnabled();
  await expect(page.locator(".error-banner")).toHaveCount(0);
});

test("a worker that dies during an export fails that export, and the next one succeeds in a new worker", async ({
  page,
  host,
}, testInfo) => {
  const manuscript = await analysedManuscript(host, testInfo, "Salt Road.docx");
  const faces = await holdFaces(page);
  const started = page.waitForEvent("worker");
  await openAnalysis(page, manuscript.title);
  // The screen readies the worker before any click: it asks for the report's faces.
  const first = await started;
  await expect.poll(faces.asked).toBeGreaterThan(0);

  await exportButton(page).click();
  await expect(exportButton(page)).toBeDisabled();
  await first.evaluate(() => {
    setTimeout(() => {
      throw new Error("the test broke the report worker");
    });
  });
  await expect(page.locator(".error-banner")).toContainText("Export failed. Please try again.");
  await expect(exportButton(page)).toBeEnabled();
  await faces.release();

  const target = testInfo.outputPath("report.pdf");
  await answerNextDialog(host, target);
  await exportButton(page).click();
  await expect
    .poll(() => existsSync(target) && readFileSync(target).subarray(-6).toString().includes("%%EOF"), {
      timeout: 120_000,
    })
    .toBe(true);
  expect(pdfText(target)).toContain(manuscript.title);
  await expect(exportButton(page)).toBeEnabled();
  await expect(page.locator(".error-banner")).toHaveCount(0);
  expect(page.workers().filter((worker) => worker !== first)).toHaveLength(1);
});
