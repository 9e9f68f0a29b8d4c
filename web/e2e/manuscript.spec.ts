import { SAMPLE_MANUSCRIPT } from "./docx";
import { expect, signIn, test } from "./host";
import { backEnd, importDirectly, reopenLibrary, sampleDocx } from "./manuscripts";

interface SceneRecord {
  chapter_number: number | null;
  title: string | null;
  word_count: number | null;
}

test.beforeEach(async ({ page, host }) => {
  await page.goto(host.url);
  await signIn(page);
});

test("the manuscript screen shows the chapters and scenes of the document with their word counts", async ({
  page,
  host,
}, testInfo) => {
  const manuscript = await importDirectly(host, sampleDocx(testInfo));
  await reopenLibrary(page);
  await page.locator(".manuscript-card").click();

  await expect(page.locator(".page-title")).toHaveText(manuscript.title);
  const scenes = await backEnd<SceneRecord[]>(host, "get_scenes", { manuscriptId: manuscript.id });
  expect(scenes.map((s) => s.chapter_number)).toStrictEqual([1, 1, 2]);
  // Every body paragraph is counted once, in some scene.
  const bodyWords = SAMPLE_MANUSCRIPT.filter((p) => !p.style).reduce((n, p) => n + p.text.split(/\s+/).length, 0);
  expect(scenes.reduce((n, s) => n + (s.word_count ?? 0), 0)).toBe(bodyWords);

  await expect(page.locator(".stat-value")).toHaveText([String(manuscript.word_count), "2", "3", "3", "EN"]);
  await expect(page.locator(".chapter-card-label")).toHaveText(["Chapter 1", "Chapter 2"]);
  const chapter1 = scenes.filter((s) => s.chapter_number === 1);
  const words1 = (chapter1[0]!.word_count ?? 0) + (chapter1[1]!.word_count ?? 0);
  await expect(page.locator(".chapter-card-meta")).toHaveText([
    `2 scenes·${words1} words`,
    `1 scene·${scenes[2]!.word_count} words`,
  ]);
  await expect(page.locator(".chapter-scene-title").nth(1)).toHaveText("The Letters");
  await expect(page.locator(".chapter-scene-wc")).toHaveText(scenes.map((s) => `${s.word_count} w`));
  const tags = page.locator(".chapter-card").first().locator(".chapter-char-tag");
  await expect(tags).toHaveCount(3);
  expect((await tags.allTextContents()).sort()).toStrictEqual(["Eleanor", "Margaret", "Thomas"]);
  const cast = await backEnd<{ canonical_name: string }[]>(host, "get_characters", { manuscriptId: manuscript.id });
  await expect(page.locator(".character-card .character-name")).toHaveText(cast.map((c) => c.canonical_name));
});

test("title and author are renamed in place; Escape keeps them", async ({ page, host }, testInfo) => {
  const manuscript = await importDirectly(host, sampleDocx(testInfo));
  await reopenLibrary(page);
  await page.locator(".manuscript-card").getByRole("button", { name: "Open" }).click();

  await page.locator(".page-title").click();
  await page.locator(".inline-edit-title").fill("  The Tin Box ");
  await page.keyboard.press("Enter");
  await expect(page.locator(".page-title")).toHaveText("The Tin Box");

  await page.locator(".page-subtitle").click();
  await page.locator(".inline-edit-author").fill("Ada Lovelace");
  await page.locator(".stat-label").first().click(); // leaving the field saves
  await expect(page.locator(".page-subtitle")).toHaveText("Ada Lovelace");

  await page.locator(".page-title").click();
  await page.locator(".inline-edit-title").fill("Never Saved");
  await page.keyboard.press("Escape");
  await expect(page.locator(".page-title")).toHaveText("The Tin Box");

  const stored = await backEnd<{ title: string; author: string | null }>(host, "get_manuscript", { id: manuscript.id });
  expect([stored.title, stored.author]).toStrictEqual(["The Tin Box", "Ada Lovelace"]);

  await page.locator(".page-subtitle").click();
  await page.locator(".inline-edit-author").fill("   ");
  await page.keyboard.press("Enter");
  await expect(page.locator(".page-subtitle")).toHaveText("Unknown author");
  await page.locator(".topbar-back").click();
  await expect(page.locator(".manuscript-card-title")).toHaveText("The Tin Box");
  await expect(page.locator(".manuscript-card-author")).toHaveText("Unknown author");
});

test("the manuscript screen leads to the review and to the analysis", async ({ page, host }, testInfo) => {
  await importDirectly(host, sampleDocx(testInfo));
  await reopenLibrary(page);
  await page.locator(".manuscript-card").click();
  await page.getByRole("button", { name: "Characters" }).click();
  await expect(page.getByRole("heading", { level: 1, name: "Characters" })).toBeVisible();
  await page.locator(".topbar-back").click();
  const analyse = page.getByRole("button", { name: "✦ Analyse", exact: true });
  await analyse.click();
  await expect(analyse).toHaveCount(0);
  await page.locator(".topbar-back").click();
  await expect(analyse).toBeVisible();
});
