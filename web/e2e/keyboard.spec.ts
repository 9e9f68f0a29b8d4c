/*
 * The writer's roads with the mouse put away: every step is a key press, each control is reached
 * with Tab, and the page sees no pointer event at all.
 */
import { existsSync, statSync } from "node:fs";
import type { Locator, Page } from "@playwright/test";
import type { DocxParagraph } from "./docx";
import { answerNextDialog, expect, queueCloudReply, test } from "./host";
import { type ImportedManuscript, backEnd, importDirectly, sampleDocx } from "./manuscripts";

/** Presses Tab until the target has the focus; fails when it is not reached in `limit` presses. */
async function tabTo(page: Page, target: Locator, limit = 60, key = "Tab"): Promise<void> {
  await target.waitFor();
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press(key);
    if (await target.evaluate((element) => element === document.activeElement)) return;
  }
  throw new Error(`${target} not reached with ${limit} presses of ${key}`);
}

/** Moves focus to the first top-bar control, as a Tab from the top of the page does. */
async function fromTheTop(page: Page): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
}

test.beforeEach(async ({ page, host }) => {
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { pointerEvents: string[] }).pointerEvents = seen;
    for (const type of ["pointerdown", "mousedown", "mouseup"])
      window.addEventListener(type, () => seen.push(type), true);
  });
  await page.goto(host.url);
  // Signing in happens in the system browser; the roads below start signed in.
  const signInButton = page.getByRole("button", { name: "Sign in" });
  await signInButton.waitFor();
  await page.keyboard.press("Tab");
  await expect(signInButton).toBeFocused();
  await page.keyboard.press("Enter");
  await page.locator("header.topbar").waitFor();
});

test.afterEach(async ({ page }) => {
  expect(await page.evaluate(() => (window as unknown as { pointerEvents: string[] }).pointerEvents)).toStrictEqual([]);
});

async function openManuscript(page: Page): Promise<void> {
  // The library read at sign-in predates the import: go to Settings and back to read it again.
  await fromTheTop(page);
  await tabTo(page, page.locator(".topbar-link", { hasText: "Settings" }));
  await page.keyboard.press("Enter");
  await fromTheTop(page);
  await tabTo(page, page.locator(".topbar-logo"));
  await page.keyboard.press("Enter");
  await tabTo(page, page.locator(".manuscript-card-open"));
  await page.keyboard.press("Enter");
  await expect(page.locator(".chapter-card").first()).toBeVisible();
}

// From the manuscript screen: the analysis screen, then its type dialog, by keyboard.
async function openTypeDialog(page: Page): Promise<Locator> {
  await tabTo(page, page.getByRole("button", { name: "✦ Analyse" }));
  await page.keyboard.press("Enter");
  await tabTo(page, page.getByRole("button", { name: "✦ Run Analysis" }));
  await page.keyboard.press("Enter");
  return page.getByRole("dialog");
}

test("rename the title and the author", async ({ page, host }, testInfo) => {
  const manuscript: ImportedManuscript = await importDirectly(host, sampleDocx(testInfo));
  await openManuscript(page);

  await tabTo(page, page.getByRole("button", { name: "harbour" }));
  await page.keyboard.press("Enter");
  await expect(page.locator(".inline-edit-title")).toBeFocused();
  await page.keyboard.press("ControlOrMeta+a");
  await page.keyboard.type("The Harbour Letters");
  await page.keyboard.press("Enter");
  await expect(page.getByRole("button", { name: "The Harbour Letters" })).toBeFocused();

  await page.keyboard.press("Tab");
  await expect(page.getByRole("button", { name: "Unknown author" })).toBeFocused();
  await page.keyboard.press(" ");
  await page.keyboard.type("Ann Lee");
  await page.keyboard.press("Enter");
  await expect(page.getByRole("button", { name: "Ann Lee" })).toBeFocused();

  // Escape leaves the editor without saving.
  await page.keyboard.press("Enter");
  await page.keyboard.type("Nobody");
  await page.keyboard.press("Escape");
  await expect(page.getByRole("button", { name: "Ann Lee" })).toBeFocused();

  const stored = await backEnd<{ title: string; author: string | null }>(host, "get_manuscript", { id: manuscript.id });
  expect([stored.title, stored.author]).toStrictEqual(["The Harbour Letters", "Ann Lee"]);
});

test("review the characters: approve, merge, delete, add and the narrator", async ({ page, host }, testInfo) => {
  await importDirectly(host, sampleDocx(testInfo));
  await openManuscript(page);
  await tabTo(page, page.getByRole("button", { name: "Characters" }));
  await page.keyboard.press("Enter");

  const card = (name: string) =>
    page.locator(".cr-pending-card").filter({ has: page.locator(".cr-pending-name", { hasText: name }) });
  await tabTo(page, card("Margaret").getByRole("button", { name: "✓ Approve" }));
  await page.keyboard.press("Enter");
  await expect(page.locator(".cr-confirmed-name-text")).toHaveText(["Margaret"]);

  await fromTheTop(page);
  await tabTo(page, card("Eleanor").getByRole("button", { name: "Merge into…" }));
  await page.keyboard.press("Enter");
  await expect(card("Eleanor").getByRole("combobox", { name: "Merge into…" })).toBeFocused();
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Tab");
  await expect(card("Eleanor").getByRole("button", { name: "Merge", exact: true })).toBeFocused();
  await page.keyboard.press("Enter");
  await expect(card("Eleanor")).toHaveCount(0);

  await fromTheTop(page);
  await tabTo(page, card("Thomas").getByRole("button", { name: "Delete" }));
  await page.keyboard.press("Enter");
  await expect(page.locator(".cr-pending-card")).toHaveCount(0);

  await fromTheTop(page);
  await tabTo(page, page.getByRole("button", { name: "+ Add character manually" }));
  await page.keyboard.press("Enter");
  await page.keyboard.type("Eleanor Vance");
  await page.keyboard.press("Enter");
  await expect(page.locator(".cr-confirmed-name-text")).toHaveText(["Eleanor Vance", "Margaret"]);

  await fromTheTop(page);
  const margaret = page.locator(".cr-confirmed-row").filter({ hasText: "Margaret" });
  await tabTo(page, margaret.getByRole("button", { name: "Set narrator" }));
  await page.keyboard.press("Enter");
  await expect(page.locator(".cr-narrator-hint strong")).toHaveText("Margaret");
  await expect(margaret.getByRole("button", { name: "★ Narrator" })).toBeFocused();
});

test("run an analysis, open a result card and export the report", async ({ page, host }, testInfo) => {
  const manuscript = await importDirectly(host, sampleDocx(testInfo));
  // As the import road does: the service confirms the names that speak and act, who get cards.
  await backEnd(host, "verify_pending_characters", { manuscriptId: manuscript.id, accessToken: null });
  await openManuscript(page);
  const dialog = await openTypeDialog(page);
  await expect(dialog).toHaveAccessibleName("Choose analysis type");
  await expect(dialog.getByRole("button", { name: /^Standard/ })).toBeFocused();
  // Tab stays inside the dialog: round once, then on to the run button.
  await tabTo(page, dialog.getByRole("button", { name: "✦ Run Analysis" }), 12);
  await page.keyboard.press("Enter");
  await expect(page.locator(".analysis-report")).toBeVisible({ timeout: 30_000 });

  await fromTheTop(page);
  const card = page.locator(".analysis-char-card").first();
  await tabTo(page, card);
  await page.keyboard.press("Enter");
  await expect(card).toHaveAttribute("aria-expanded", "true");
  await expect(page.locator(".analysis-rel-tag").first()).toBeVisible();

  const target = testInfo.outputPath("report.pdf");
  await answerNextDialog(host, target);
  await tabTo(page, page.getByRole("button", { name: "Export PDF" }), 60, "Shift+Tab");
  await page.keyboard.press("Enter");
  await expect.poll(() => existsSync(target) && statSync(target).size > 1000, { timeout: 30_000 }).toBe(true);
});

test("the analysis type dialog: Escape closes it and focus returns to the run button", async ({
  page,
  host,
}, testInfo) => {
  await importDirectly(host, sampleDocx(testInfo));
  await openManuscript(page);
  const run = page.getByRole("button", { name: "✦ Run Analysis" });
  await expect(await openTypeDialog(page)).toBeVisible();
  // Shift+Tab from the first option wraps to the dialog's last control.
  await page.keyboard.press("Shift+Tab");
  await expect(page.getByRole("dialog").getByRole("button").last()).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(page.getByRole("dialog")).toHaveCount(0);
  await expect(run).toBeFocused();
});

test("change the interface language and the theme", async ({ page }) => {
  await fromTheTop(page);
  await tabTo(page, page.locator(".topbar-link", { hasText: "Settings" }));
  await page.keyboard.press("Enter");

  await tabTo(page, page.getByRole("button", { name: "Dark" }));
  await page.keyboard.press("Enter");
  await expect(page.locator("html[data-theme=dark]")).toBeAttached();

  await tabTo(page, page.getByRole("combobox", { name: "Interface language" }));
  // English, Español, Français, Deutsch.
  for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowDown");
  await expect(page.getByRole("heading", { level: 1, name: "Einstellungen" })).toBeVisible();
  await expect(page.getByRole("navigation").getByRole("button", { name: "Abmelden" })).toBeVisible();
});

test("each screen opens at its top", async ({ page, host }, testInfo) => {
  await importDirectly(host, sampleDocx(testInfo));
  await openManuscript(page);
  const scroller = page.locator("main.main-content");
  await scroller.evaluate((main) => main.scrollTo({ top: main.scrollHeight }));
  expect(await scroller.evaluate((main) => main.scrollTop)).toBeGreaterThan(0);
  await fromTheTop(page);
  await tabTo(page, page.locator(".topbar-link", { hasText: "Settings" }));
  await page.keyboard.press("Enter");
  await expect(page.getByRole("heading", { level: 1, name: "Settings" })).toBeVisible();
  expect(await scroller.evaluate((main) => main.scrollTop)).toBe(0);
});

/** Eight names, each in several scenes, that the import leaves pending. */
const EIGHT = ["Margaret", "Thomas", "Eleanor", "Harold", "Beatrice", "Walter", "Agnes", "Cecil"];
const CAST_OF_EIGHT: DocxParagraph[] = [1, 2].flatMap((chapter) => [
  { text: `Chapter ${chapter}`, style: "Heading1" as const },
  ...EIGHT.map((name, i) => {
    const other = EIGHT[(i + chapter) % EIGHT.length];
    return {
      text: `I walked with ${name} along the quay that evening. ${name} said that ${other} had gone ahead, and I believed it. Later ${name} and ${other} stood at the gate, and I watched them both until the lamps were lit.`,
    };
  }),
]);

/**
 * Counts the animation frames on which focus rests on the body. A control that goes away with
 * focus on it and hands focus on in the same turn never shows up here.
 */
async function watchFocus(page: Page): Promise<() => Promise<number>> {
  await page.evaluate(() => {
    const state = window as unknown as { bodyFrames: number; watching: boolean };
    state.bodyFrames = 0;
    state.watching = true;
    const look = () => {
      if (!state.watching) return;
      if (document.activeElement === null || document.activeElement === document.body) state.bodyFrames++;
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  return () =>
    page.evaluate(() => {
      const state = window as unknown as { bodyFrames: number; watching: boolean };
      state.watching = false;
      return state.bodyFrames;
    });
}

test("review a cast of eight to the end, each action one key press from the last", async ({ page, host }, testInfo) => {
  await importDirectly(host, sampleDocx(testInfo, "eight.docx", CAST_OF_EIGHT));
  await openManuscript(page);
  await tabTo(page, page.getByRole("button", { name: "Characters" }));
  await page.keyboard.press("Enter");
  const cards = page.locator(".cr-pending-card");
  await expect(cards).toHaveCount(8);
  const names = await page.locator(".cr-pending-name").allTextContents();
  const card = (i: number) => cards.filter({ has: page.locator(".cr-pending-name", { hasText: names[i] }) });
  const button = (i: number, name: string) => card(i).getByRole("button", { name, exact: true });

  await tabTo(page, button(0, "✓ Approve"));
  const bodyFrames = await watchFocus(page);
  /** One key press, then where focus must be. */
  const step = async (key: string, focused: Locator) => {
    await page.keyboard.press(key);
    await expect(focused).toBeFocused();
  };

  // Approve two: focus goes on to the next card's Approve.
  await step("Enter", button(1, "✓ Approve"));
  await step("Enter", button(2, "✓ Approve"));
  // Merge the third into the first: the next card's merge button takes over.
  await step("Tab", button(2, "Merge into…"));
  await step("Enter", card(2).getByRole("combobox"));
  await page.keyboard.press("ArrowDown");
  await step("Tab", button(2, "Merge"));
  await step("Enter", button(3, "Merge into…"));
  // Escape leaves the merge row for the button that opened it.
  await step("Enter", card(3).getByRole("combobox"));
  await step("Escape", button(3, "Merge into…"));
  // Delete the rest, one after the other; after the last one the heading has focus.
  await step("Tab", button(3, "Delete"));
  for (let i = 4; i < 8; i++) await step("Enter", button(i, "Delete"));
  await step("Enter", page.getByRole("heading", { level: 1, name: "Characters" }));
  await expect(cards).toHaveCount(0);

  // The add form: Escape out of it, then add one.
  const opener = page.getByRole("button", { name: "+ Add character manually" });
  await step("Tab", opener);
  await step("Enter", page.getByPlaceholder("e.g. El Chaleco", { exact: true }));
  await page.keyboard.type("Ada Quill");
  await step("Escape", opener);
  await step("Enter", page.getByPlaceholder("e.g. El Chaleco", { exact: true }));
  await step("Enter", opener);
  await expect(page.locator(".cr-confirmed-name-text")).toHaveText(["Ada Quill", names[0]!, names[1]!]);
  expect(await bodyFrames()).toBe(0);
});

test("the type dialog answers Escape after its balance arrives in place of Refresh", async ({
  page,
  host,
}, testInfo) => {
  await importDirectly(host, sampleDocx(testInfo));
  // Balance reads fail until the dialog is open (the page is loaded again to read it afresh).
  let refusing = true;
  await page.route("**/ipc/get_credit_balance", (route) =>
    refusing ? route.fulfill({ status: 500, body: "backend unreachable" }) : route.continue(),
  );
  await page.reload();
  await page.locator("header.topbar").waitFor();
  await openManuscript(page);
  const run = page.getByRole("button", { name: "✦ Run Analysis" });
  const dialog = await openTypeDialog(page);
  refusing = false;
  await tabTo(page, dialog.getByRole("button", { name: "Refresh" }), 12);
  await page.keyboard.press("Enter");
  await expect(dialog.locator(".analysis-modal-balance")).toContainText("100");
  await expect(dialog).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
  await expect(run).toBeFocused();
});

test("Run in the type dialog hands focus to the progress view", async ({ page, host }, testInfo) => {
  await importDirectly(host, sampleDocx(testInfo));
  // The run stays under way long enough to look at.
  for (let i = 0; i < 3; i++) await queueCloudReply(host, "GET /v1/analysis/job/*", 200, { status: "pending" });
  await openManuscript(page);
  const dialog = await openTypeDialog(page);
  await tabTo(page, dialog.getByRole("button", { name: "✦ Run Analysis" }), 12);
  await page.keyboard.press("Enter");
  await expect(page.locator(".analysis-running")).toBeFocused();
  await expect(page.getByRole("status")).toContainText("Pass 1 of 3");
  await expect(page.locator(".analysis-report")).toBeVisible({ timeout: 30_000 });
});

test("rename the title, then Tab on before the save is answered", async ({ page, host }, testInfo) => {
  await importDirectly(host, sampleDocx(testInfo));
  await openManuscript(page);
  // The save's answer is held back until the writer has moved on.
  let release: () => void = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route("**/ipc/update_manuscript", async (route) => {
    await held;
    await route.continue();
  });
  await tabTo(page, page.getByRole("button", { name: "harbour" }));
  await page.keyboard.press("Enter");
  await page.keyboard.press("ControlOrMeta+a");
  await page.keyboard.type("Low Tide");
  await page.keyboard.press("Enter");
  await page.keyboard.press("Tab");
  const author = page.getByRole("button", { name: "Unknown author" });
  await expect(author).toBeFocused();
  release();
  await expect(page.getByRole("heading", { level: 1, name: "Low Tide" })).toBeVisible();
  await expect(author).toBeFocused();
});
