import type { Page } from "@playwright/test";
import { expect, type Host, queueCloudReply, signIn, test } from "./host";
import { backEnd, importDirectly, reopenLibrary, sampleDocx } from "./manuscripts";

/** Keeps the next `polls` job polls pending, so the run lasts about three seconds per poll longer. */
async function holdJob(host: Host, polls: number): Promise<void> {
  for (let i = 0; i < polls; i++) await queueCloudReply(host, "GET /v1/analysis/job/*", 200, { status: "pending" });
}

/** From the library through the manuscript screen to its analysis screen. */
async function openAnalysis(page: Page): Promise<void> {
  await reopenLibrary(page);
  await page.locator(".manuscript-card").first().click();
  await page.getByRole("button", { name: "✦ Analyse" }).click();
  await expect(page.locator(".page-title")).toHaveText("Analysis");
}

async function runFromDialog(page: Page, option: string, runLabel: string): Promise<void> {
  const dialog = page.getByRole("dialog");
  await dialog.getByRole("button", { name: new RegExp(option) }).click();
  await dialog.getByRole("button", { name: runLabel }).click();
  await expect(dialog).toHaveCount(0);
}

const report = (page: Page) => page.locator(".analysis-report");
const headings = (page: Page) => report(page).locator("h2.section-heading");
const banner = (page: Page) => page.locator(".error-banner");

test.beforeEach(async ({ page, host }, testInfo) => {
  await page.goto(host.url);
  await signIn(page);
  const manuscript = await importDirectly(host, sampleDocx(testInfo));
  // As the import road does: the service confirms Margaret and Thomas, who speak and act.
  await backEnd(host, "verify_pending_characters", { manuscriptId: manuscript.id, accessToken: null });
});

test("a standard run goes from the intro through the dialog and the progress view to the report", async ({
  page,
  host,
}) => {
  await openAnalysis(page);
  await expect(page.getByRole("heading", { name: "Editorial Analysis" })).toBeVisible();
  await expect(page.locator(".analysis-intro-body strong")).toHaveText("harbour");

  await holdJob(host, 1);
  await page.getByRole("button", { name: "✦ Run Analysis" }).click();
  const dialog = page.getByRole("dialog");
  await expect(dialog.locator(".analysis-modal-balance")).toContainText("100");
  await runFromDialog(page, "^Standard", "✦ Run Analysis");

  await expect(page.locator(".analysis-running-message")).toHaveText("Mapping your manuscript…");
  await expect(page.locator(".analysis-running-phase")).toHaveText("Pass 1 of 3  ·  Orientation");
  await expect(report(page)).toBeVisible({ timeout: 30_000 });
  // Written from the manuscript itself: its title, language, cast and first line.
  await expect(page.locator(".analysis-overall-text")).toContainText("harbour is a");
  await expect(page.locator(".analysis-overall-text")).toContainText("manuscript in English");
  await expect(page.locator(".analysis-overall-text")).toContainText(
    "I met Margaret at the harbour the morning the fog came in.",
  );
  await expect(headings(page)).toHaveText(["Characters · 2"]);
  await expect(page.locator(".analysis-char-card .analysis-char-name")).toHaveText(["Margaret", "Thomas"]);
  await expect(page.locator(".analysis-panel .analysis-section-label")).toHaveText([
    "Timeline & Structure",
    "Plot Threads",
  ]);
  await expect(page.locator(".analysis-thread-badge")).toHaveText(["resolved", "resolved"]);
  await page.locator(".analysis-char-card").first().click();
  await expect(page.locator(".analysis-rel-tag")).toHaveText(["Thomas", "the narrator"]);
  await expect(page.getByRole("button", { name: "Export PDF" })).toBeVisible();
  // The run cost its one credit.
  await page.getByRole("button", { name: "✦ New Analysis" }).click();
  await expect(dialog.locator(".analysis-modal-balance")).toContainText("99");
});

test("deep and structural runs show their own sections, and the toggle moves between the results", async ({ page }) => {
  await openAnalysis(page);
  await page.getByRole("button", { name: "✦ Run Analysis" }).click();
  await runFromDialog(page, "Deep Analysis", "✦ Run Deep Analysis");
  await expect(report(page)).toBeVisible({ timeout: 30_000 });
  await expect(headings(page)).toHaveText([
    "Characters · 2",
    "Continuity Errors · 1",
    "Dialogue Voices · 2",
    "Show vs. Tell · 2",
    "On-the-nose Dialogue · 1",
  ]);
  await expect(report(page)).toContainText("I was cold, but I did not want to leave before she finished.");
  await expect(page.locator(".analysis-possible-title").first()).toHaveText("Worth a closer look");
  await expect(page.locator(".analysis-possible")).toHaveCount(3);
  await expect(page.locator(".analysis-title-row .analysis-type-pill")).toHaveText("Deep");

  await page.getByRole("button", { name: "✦ New Analysis" }).click();
  await runFromDialog(page, "Structural Analysis", "✦ Run Structural Analysis");
  await expect(page.locator(".analysis-pacing-row")).toHaveCount(3, { timeout: 30_000 });
  // The structural result also holds continuity errors; a structural view never shows them.
  await expect(headings(page)).toHaveText([
    "Characters · 2",
    "Dialogue Voices · 2",
    "Pacing Map",
    "Thematic Analysis",
    "Dead Weight Scenes · 1",
    "POV Breaks · 1",
  ]);
  // One row per scene of the manuscript, by its own titles.
  await expect(page.locator(".analysis-pacing-row").nth(1)).toContainText("The Letters");
  await expect(page.locator(".analysis-theme-presence")).toHaveText([
    "Dominant theme",
    "Secondary theme",
    "Minor theme",
  ]);
  await expect(page.locator(".analysis-finding-scene")).toHaveCount(1);

  const toggle = page.locator(".analysis-title-row button.analysis-type-pill");
  await expect(toggle).toHaveText("✦ Structural");
  await expect(toggle).toHaveAttribute("data-tooltip", "Switch to Deep Analysis");
  await toggle.click();
  await expect(toggle).toHaveText("✦ Deep");
  await expect(headings(page).nth(1)).toHaveText("Continuity Errors · 1");
  await toggle.click();
  await expect(toggle).toHaveText("✦ Structural");
});

test("leaving during a run and coming back resumes the progress view, then shows the result", async ({
  page,
  host,
}) => {
  await openAnalysis(page);
  await holdJob(host, 4);
  await page.getByRole("button", { name: "✦ Run Analysis" }).click();
  await runFromDialog(page, "^Standard", "✦ Run Analysis");
  await expect(page.locator(".analysis-running")).toBeVisible();

  await page.getByRole("link", { name: "Library" }).click();
  await expect(page.locator(".manuscript-card")).toBeVisible();
  await page.waitForTimeout(6_500);
  await page.locator(".manuscript-card").first().click();
  await page.getByRole("button", { name: "✦ Analyse" }).click();

  // The story goes on from where the run is, not from its start.
  await expect(page.locator(".analysis-running")).toBeVisible();
  await expect(page.locator(".analysis-running-message")).not.toHaveText("Mapping your manuscript…");
  await expect(report(page)).toBeVisible({ timeout: 30_000 });
  await expect(page.locator(".analysis-overall-text")).toContainText("Margaret");
});

test("a screen resumed before the run has removed the old result shows the progress, never that result", async ({
  page,
  host,
}) => {
  await openAnalysis(page);
  await page.getByRole("button", { name: "✦ Run Analysis" }).click();
  await runFromDialog(page, "^Standard", "✦ Run Analysis");
  await expect(report(page)).toBeVisible({ timeout: 30_000 });

  // The page's own timers from here on run on a clock the test moves.
  await page.clock.install();
  // Every balance read waits until the test lets it through.
  let releaseBalance: () => void = () => undefined;
  const released = new Promise<void>((release) => (releaseBalance = release));
  const balanceHeld = new Promise<void>((held) => {
    void page.route("**/ipc/get_credit_balance", async (route) => {
      held();
      await released;
      await route.continue();
    });
  });
  const polls: string[] = [];
  page.on("request", (request) => {
    if (request.url().endsWith("/ipc/get_analysis_cache")) polls.push(request.url());
  });
  await holdJob(host, 2);
  await page.getByRole("button", { name: "✦ New Analysis" }).click();
  await runFromDialog(page, "^Standard", "✦ Run Analysis");
  await balanceHeld;

  // Away and back while the run still weighs the balance: the old result is still stored.
  await page.locator(".breadcrumb-link").nth(1).click();
  await page.getByRole("button", { name: "✦ Analyse" }).click();
  await expect(page.locator(".analysis-running")).toBeVisible();
  const before = polls.length;
  await page.clock.runFor(20_000);
  expect(polls.length - before).toBe(0);
  await expect(page.locator(".analysis-running")).toBeVisible();
  await expect(report(page)).toHaveCount(0);

  releaseBalance();
  // Once the old result is gone the poll starts and finds the run's own row.
  await expect
    .poll(
      async () => {
        await page.clock.runFor(5_000);
        return report(page).count();
      },
      { timeout: 30_000, intervals: [1_000] },
    )
    .toBe(1);
  expect(polls.length - before).toBeGreaterThan(0);
  await expect(page.locator(".analysis-overall-text")).toContainText(/harbour is a \d+-word manuscript/);
});

test("a run the balance cannot pay for shows the insufficient-credits text and deletes nothing", async ({
  page,
  host,
}) => {
  let balanceReads = 0;
  page.on("response", (response) => {
    if (response.url().endsWith("/ipc/get_credit_balance")) balanceReads += 1;
  });
  await openAnalysis(page);
  await page.getByRole("button", { name: "✦ Run Analysis" }).click();
  const before = balanceReads;
  await runFromDialog(page, "^Standard", "✦ Run Analysis");
  await expect(report(page)).toBeVisible({ timeout: 30_000 });
  // One read before the run, one after it: then nothing else asks until the next run.
  await expect.poll(() => balanceReads - before).toBe(2);

  // The dialog weighs the balance the page holds; the run asks for it afresh.
  await queueCloudReply(host, "GET /v1/users/me", 200, { credit_balance: 1 });
  await page.getByRole("button", { name: "✦ New Analysis" }).click();
  await runFromDialog(page, "Deep Analysis", "✦ Run Deep Analysis");
  await expect(banner(page)).toContainText("Not enough credits (you have 1, this costs 2). Buy more in Settings.");
  // Nothing was deleted: the standard result is still there.
  await expect(report(page)).toBeVisible();
  await expect(page.locator(".analysis-title-row .analysis-type-pill")).toHaveCount(0);

  // The dialog now weighs the balance that read gave.
  await page.getByRole("button", { name: "✦ New Analysis" }).click();
  const dialog = page.getByRole("dialog");
  await dialog.getByRole("button", { name: /Deep Analysis/ }).click();
  await expect(dialog.getByRole("button", { name: "✦ Run Deep Analysis" })).toBeDisabled();

  // The back end refuses too when its own balance read comes back short.
  await queueCloudReply(host, "GET /v1/users/me", 200, { credit_balance: 5 });
  await queueCloudReply(host, "GET /v1/users/me", 200, { credit_balance: 0 });
  await runFromDialog(page, "^Standard", "✦ Run Analysis");
  await expect(banner(page)).toContainText("Not enough credits (you have 0, this costs 1). Buy more in Settings.", {
    timeout: 30_000,
  });
});

test("a failed run's text shows in the banner", async ({ page, host }) => {
  await openAnalysis(page);
  await queueCloudReply(host, "GET /v1/analysis/job/*", 503, { error: "overloaded" });
  await page.getByRole("button", { name: "✦ Run Analysis" }).click();
  await runFromDialog(page, "^Standard", "✦ Run Analysis");
  await expect(banner(page)).toContainText('analysis failed: {"error":"overloaded"}', { timeout: 30_000 });
  await expect(page.getByRole("heading", { name: "Editorial Analysis" })).toBeVisible();
  await banner(page).getByRole("button", { name: "Dismiss" }).click();
  await expect(banner(page)).toHaveCount(0);
});

test("the deep offer under a standard result runs a deep analysis", async ({ page }) => {
  await openAnalysis(page);
  await page.getByRole("button", { name: "✦ Run Analysis" }).click();
  await runFromDialog(page, "^Standard", "✦ Run Analysis");
  const offer = page.locator(".analysis-deep-offer");
  await expect(offer).toBeVisible({ timeout: 30_000 });
  await expect(offer).toContainText("A deep analysis may help");
  await offer.getByRole("button", { name: "✦ Run Deep Analysis" }).click();
  await expect(page.locator(".analysis-running")).toBeVisible();
  await expect(headings(page).nth(1)).toHaveText("Continuity Errors · 1", { timeout: 30_000 });
  await expect(offer).toHaveCount(0);
  const toggle = page.locator(".analysis-title-row button.analysis-type-pill");
  await expect(toggle).toHaveText("✦ Deep");
  await toggle.click();
  await expect(toggle).toHaveText("Standard");
  await expect(offer).toHaveCount(0);
});
