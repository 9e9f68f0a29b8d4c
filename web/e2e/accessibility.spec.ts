/*
 * axe-core on every screen and dialog, in the light and the dark palette: no finding of any
 * impact, minor ones included. Colour contrast is reported, not failed: the palette's colours are
 * given, and the findings are written to the test's output as their ratios.
 */
import { writeFileSync } from "node:fs";
import AxeBuilder from "@axe-core/playwright";
import type { Page, TestInfo } from "@playwright/test";
import { expect, presetPrefs, queueCloudReply, signIn, test } from "./host";
import { importDirectly, reopenLibrary, sampleDocx } from "./manuscripts";

const FAILING = new Set(["minor", "moderate", "serious", "critical"]);

interface ContrastNote {
  screen: string;
  target: string;
  ratio: string;
}

async function audit(page: Page, screen: string, contrast: ContrastNote[]): Promise<void> {
  // Let fades and the report's slices settle before the check reads colours.
  await page.evaluate(() => document.fonts.ready);
  await page.waitForTimeout(400);
  const results = await new AxeBuilder({ page })
    .withTags(["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "best-practice"])
    .analyze();
  const found = results.violations.filter((v) => FAILING.has(v.impact ?? ""));
  for (const v of found.filter((f) => f.id === "color-contrast")) {
    for (const node of v.nodes) {
      const data = node.any[0]?.data as { contrastRatio?: number; fgColor?: string; bgColor?: string } | undefined;
      contrast.push({
        screen,
        target: node.target.join(" "),
        ratio: `${data?.contrastRatio ?? "?"} (${data?.fgColor ?? "?"} on ${data?.bgColor ?? "?"})`,
      });
    }
  }
  const failures = found
    .filter((v) => v.id !== "color-contrast")
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  expect(failures, screen).toStrictEqual([]);
}

async function report(testInfo: TestInfo, contrast: ContrastNote[]): Promise<void> {
  const lines = contrast.map((c) => `${c.screen}\t${c.target}\t${c.ratio}`);
  writeFileSync(testInfo.outputPath("contrast.tsv"), lines.join("\n"));
  await testInfo.attach("contrast.tsv", {
    path: testInfo.outputPath("contrast.tsv"),
    contentType: "text/tab-separated-values",
  });
}

for (const theme of ["light", "dark"] as const) {
  test.describe(`${theme} palette`, () => {
    test.beforeEach(async ({ page }) => {
      await presetPrefs(page, { theme });
    });

    test("sign-in screen and its About dialog", async ({ page, host }, testInfo) => {
      const contrast: ContrastNote[] = [];
      await page.goto(host.url);
      await expect(page.getByRole("button", { name: "Sign in" })).toBeVisible();
      await audit(page, "sign-in", contrast);
      await page.locator(".sign-in-more-info").click();
      await expect(page.getByRole("dialog")).toBeVisible();
      await audit(page, "about dialog", contrast);
      await report(testInfo, contrast);
    });

    test("every signed-in screen and dialog", async ({ page, host }, testInfo) => {
      // Ten full checks on one road: axe takes seconds per screen on a busy machine.
      test.setTimeout(300_000);
      const contrast: ContrastNote[] = [];
      await page.goto(host.url);
      await signIn(page);
      await expect(page.locator(".empty-state-title")).toBeVisible();
      await audit(page, "library, empty", contrast);

      await importDirectly(host, sampleDocx(testInfo));
      await reopenLibrary(page);
      await expect(page.locator(".manuscript-card")).toHaveCount(1);
      await audit(page, "library, full", contrast);

      await page.locator(".manuscript-card").click();
      await expect(page.locator(".chapter-card").first()).toBeVisible();
      await audit(page, "manuscript", contrast);

      await page.getByRole("button", { name: "Characters" }).click();
      await expect(page.locator(".cr-pending-card")).toHaveCount(3);
      await page.locator(".cr-pending-card").first().getByRole("button", { name: "✓ Approve" }).click();
      await expect(page.locator(".cr-confirmed-row")).toHaveCount(1);
      await page.locator(".cr-pending-card").first().getByRole("button", { name: "Merge into…" }).click();
      await page.getByRole("button", { name: "+ Add character manually" }).click();
      await audit(page, "character review", contrast);

      await page.getByRole("link", { name: "harbour" }).click();
      await page.getByRole("button", { name: "✦ Analyse" }).click();
      await expect(page.getByRole("heading", { name: "Editorial Analysis" })).toBeVisible();
      await audit(page, "analysis, before a run", contrast);
      await page.getByRole("button", { name: "✦ Run Analysis" }).click();
      await expect(page.getByRole("dialog")).toBeVisible();
      await audit(page, "analysis type dialog", contrast);
      // The run stays under way long enough for a check of the progress view.
      for (let i = 0; i < 3; i++) await queueCloudReply(host, "GET /v1/analysis/job/*", 200, { status: "pending" });
      await page.getByRole("dialog").getByRole("button", { name: "✦ Run Analysis" }).click();
      await expect(page.locator(".analysis-running")).toBeVisible();
      await audit(page, "analysis, running", contrast);
      await expect(page.locator(".analysis-report")).toBeVisible({ timeout: 30_000 });
      await page.locator(".analysis-char-card").first().click();
      await audit(page, "analysis with a result", contrast);

      await page.getByRole("button", { name: "Settings" }).click();
      await expect(page.getByRole("heading", { level: 1, name: "Settings" })).toBeVisible();
      await audit(page, "settings", contrast);
      await report(testInfo, contrast);
    });
  });
}
