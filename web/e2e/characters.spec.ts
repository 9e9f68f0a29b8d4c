import { expect, signIn, test } from "./host";
import { type ImportedManuscript, backEnd, importDirectly, reopenLibrary, sampleDocx } from "./manuscripts";

interface CharacterRecord {
  canonical_name: string;
  aliases: string | null;
  total_appearances: number | null;
  nlp_verified: boolean;
}

/** Opens the review of the one manuscript through the library and the manuscript screen. */
async function openReview(page: import("@playwright/test").Page) {
  await reopenLibrary(page);
  await page.locator(".manuscript-card").click();
  await page.getByRole("button", { name: "Characters" }).click();
  await expect(page.getByRole("heading", { level: 1, name: "Characters" })).toBeVisible();
}

test("a writer settles the cast: approve, merge, delete, add, and name the narrator", async ({
  page,
  host,
}, testInfo) => {
  await page.goto(host.url);
  await signIn(page);
  const manuscript: ImportedManuscript = await importDirectly(host, sampleDocx(testInfo));
  await openReview(page);

  const pending = page.locator(".cr-pending-card");
  const card = (name: string) => pending.filter({ has: page.locator(".cr-pending-name", { hasText: name }) });
  // The name may be followed by the narrator badge.
  const row = (name: string) =>
    page
      .locator(".cr-confirmed-row")
      .filter({ has: page.locator(".cr-confirmed-name", { hasText: new RegExp(`^${name}(narrator)?$`) }) });
  await expect(page.locator(".cr-pending-name")).toHaveCount(3);
  expect((await page.locator(".cr-pending-name").allTextContents()).sort()).toStrictEqual([
    "Eleanor",
    "Margaret",
    "Thomas",
  ]);
  await expect(card("Margaret").locator(".cr-snippet").first()).toContainText("Margaret");
  // Nothing confirmed yet, so there is nothing to merge into.
  await expect(page.getByRole("button", { name: "Merge into…" })).toHaveCount(0);

  await card("Margaret").getByRole("button", { name: "✓ Approve" }).click();
  await expect(page.locator(".cr-confirmed-name")).toHaveText(["Margaret"]);
  const before = (await backEnd<CharacterRecord[]>(host, "get_characters", { manuscriptId: manuscript.id })).find(
    (c) => c.canonical_name === "Margaret",
  )!.total_appearances!;
  const eleanor = (await backEnd<CharacterRecord[]>(host, "get_characters", { manuscriptId: manuscript.id })).find(
    (c) => c.canonical_name === "Eleanor",
  )!.total_appearances!;

  await card("Eleanor").getByRole("button", { name: "Merge into…" }).click();
  await card("Eleanor").locator(".cr-merge-select").selectOption({ label: "Margaret" });
  await card("Eleanor").getByRole("button", { name: "Merge", exact: true }).click();
  await expect(card("Eleanor")).toHaveCount(0);
  await expect(row("Margaret").locator(".cr-confirmed-meta")).toHaveText(`${before + eleanor} appearances`);

  await card("Thomas").getByRole("button", { name: "Delete" }).click();
  await expect(pending).toHaveCount(0);
  await expect(page.getByText(/^Needs Review/)).toHaveCount(0);

  for (const [name, aliases] of [
    ["Quayside", ""],
    ["Mrs Ash", "Ash, the widow"],
  ]) {
    await page.getByRole("button", { name: "+ Add character manually" }).click();
    await page.getByPlaceholder("e.g. El Chaleco", { exact: true }).fill(name!);
    await page.getByPlaceholder("e.g. El Chaleco Verde, El tipo del chaleco").fill(aliases!);
    await page.getByRole("button", { name: "Add", exact: true }).click();
    await expect(row(name!)).toBeVisible();
  }
  await expect(page.locator(".cr-confirmed-row .cr-confirmed-meta")).toHaveText([
    "Added manually · Ash, the widow",
    "Added manually",
    `${before + eleanor} appearances`,
  ]);

  // The sample is told in the first person.
  await expect(page.locator(".cr-narrator-hint")).toContainText("This manuscript is written in first person.");
  await row("Margaret").getByRole("button", { name: "Set narrator" }).click();
  await expect(row("Margaret").locator(".cr-narrator-badge")).toHaveText("narrator");
  await expect(page.locator(".cr-narrator-hint strong")).toHaveText("Margaret");
  await row("Mrs Ash").getByRole("button", { name: "Set narrator" }).click();
  await expect(page.locator(".cr-narrator-badge")).toHaveCount(1);
  await expect(page.locator(".cr-narrator-hint strong")).toHaveText("Mrs Ash");
  expect(
    (await backEnd<{ narrator_name: string | null }>(host, "get_manuscript", { id: manuscript.id })).narrator_name,
  ).toBe("Mrs Ash");
  await page.locator(".cr-narrator-hint").getByRole("button", { name: "Clear" }).click();
  await expect(page.locator(".cr-narrator-badge")).toHaveCount(0);
  await expect(page.locator(".cr-narrator-hint")).toContainText("Set the narrator");

  await row("Quayside").getByRole("button", { name: "Delete" }).click();
  await expect(row("Quayside")).toHaveCount(0);

  // What the back end holds after all of it.
  const stored = await backEnd<CharacterRecord[]>(host, "get_characters", { manuscriptId: manuscript.id });
  expect(stored.map((c) => [c.canonical_name, c.aliases, c.nlp_verified]).sort()).toStrictEqual([
    ["Margaret", null, true],
    ["Mrs Ash", "Ash, the widow", true],
  ]);
  expect(
    (await backEnd<{ narrator_name: string | null }>(host, "get_manuscript", { id: manuscript.id })).narrator_name,
  ).toBeNull();
});
