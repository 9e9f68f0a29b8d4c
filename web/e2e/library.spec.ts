import { answerNextDialog, expect, signIn, test } from "./host";
import { type ImportedManuscript, backEnd, importDirectly, reopenLibrary, sampleDocx } from "./manuscripts";

test("an empty library offers the first import", async ({ page, host }) => {
  await page.goto(host.url);
  await signIn(page);
  await expect(page.locator(".page-subtitle")).toHaveText("No manuscripts yet");
  await expect(page.locator(".empty-state-title")).toHaveText("No manuscripts yet");
  await expect(page.getByRole("button", { name: "Import your first manuscript" })).toBeEnabled();
  await expect(page.locator(".manuscript-card")).toHaveCount(0);
});

test("an import through the file dialog lands on the review with the names it found", async ({
  page,
  host,
}, testInfo) => {
  const path = sampleDocx(testInfo);
  await page.goto(host.url);
  await signIn(page);
  await answerNextDialog(host, path);
  await page.getByRole("button", { name: "Import your first manuscript" }).click();

  await expect(page.getByRole("heading", { level: 1, name: "Characters" })).toBeVisible();
  const [manuscript] = await backEnd<ImportedManuscript[]>(host, "get_manuscripts");
  await expect(page.locator(".breadcrumb")).toContainText(manuscript!.title);
  // The service confirms the names its snippets show speaking or acting; Eleanor is only talked about.
  await expect(page.locator(".cr-confirmed-name")).toHaveCount(2);
  expect((await page.locator(".cr-confirmed-name").allTextContents()).sort()).toStrictEqual(["Margaret", "Thomas"]);
  await expect(page.locator(".cr-pending-name")).toHaveText(["Eleanor"]);

  await page.locator(".topbar-back").click();
  await expect(page.locator(".manuscript-card")).toHaveCount(1);
  await expect(page.locator(".page-subtitle")).toHaveText("1 manuscript");
  await expect(page.locator(".manuscript-card .meta-pill")).toHaveText([
    `${manuscript!.word_count} words`,
    ".docx",
    "EN",
  ]);
});

test("a refused import shows the back end's text, and nothing is added", async ({ page, host }, testInfo) => {
  const path = testInfo.outputPath("notes.txt");
  await page.goto(host.url);
  await signIn(page);
  await answerNextDialog(host, path);
  await page.locator(".page-header .btn-primary").click();
  await expect(page.locator(".error-banner")).toContainText(`Unsupported file format: ${path}`);
  await expect(page.locator(".page-header .btn-primary")).toBeEnabled();
  await expect(page.getByRole("heading", { level: 1, name: "Characters" })).toHaveCount(0);
  await page.getByRole("button", { name: "Dismiss" }).click();
  await expect(page.locator(".error-banner")).toHaveCount(0);
  expect(await backEnd<unknown[]>(host, "get_manuscripts")).toHaveLength(0);
});

test("a cancelled dialog changes nothing", async ({ page, host }) => {
  await page.goto(host.url);
  await signIn(page);
  await answerNextDialog(host, null);
  await page.locator(".page-header .btn-primary").click();
  await expect(page.locator(".page-header .btn-primary")).toBeEnabled();
  await expect(page.locator(".error-banner")).toHaveCount(0);
  await expect(page.locator(".page-subtitle")).toHaveText("No manuscripts yet");
});

test("deleting asks first: a no keeps the manuscript, a yes removes it", async ({ page, host }, testInfo) => {
  await page.goto(host.url);
  await signIn(page);
  await importDirectly(host, sampleDocx(testInfo, "one.docx"));
  await importDirectly(host, sampleDocx(testInfo, "two.docx"));
  await reopenLibrary(page);
  const cards = page.locator(".manuscript-card");
  await expect(cards).toHaveCount(2);

  await answerNextDialog(host, false);
  await cards.first().getByRole("button", { name: "Delete" }).click();
  await page.waitForTimeout(300);
  await expect(cards).toHaveCount(2);
  expect(await backEnd<unknown[]>(host, "get_manuscripts")).toHaveLength(2);

  await answerNextDialog(host, true);
  await cards.first().getByRole("button", { name: "Delete" }).click();
  await expect(cards).toHaveCount(1);
  await expect(page.locator(".page-subtitle")).toHaveText("1 manuscript");
  expect(await backEnd<unknown[]>(host, "get_manuscripts")).toHaveLength(1);
  // Still on the library: Delete never opens the manuscript.
  await expect(page.locator(".topbar-back")).toHaveCount(0);
});
