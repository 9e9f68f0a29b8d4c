import { expect, signIn, test } from "./host";

test.describe("first start", () => {
  test.use({ fakeServices: false });

  test("shows only the background, then the sign-in screen", async ({ page, host }) => {
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route("**/ipc/auth_try_refresh", async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(host.url);
    await expect(page.locator(".animated-background")).toBeAttached();
    await page.waitForTimeout(300);
    await expect(page.getByRole("button", { name: "Sign in" })).toHaveCount(0);
    await expect(page.locator("header.topbar")).toHaveCount(0);
    release();
    await expect(page.getByRole("button", { name: "Sign in" })).toBeVisible();
    await expect(page.getByText("Quorvel", { exact: true })).toBeVisible();
    await expect(page.locator("header.topbar")).toHaveCount(0);
  });
});

test("signing in reaches the signed-in frame; a reload restores it; sign-out ends it", async ({ page, host }) => {
  await page.goto(host.url);
  await signIn(page);
  await expect(page.locator(".topbar-logo")).toHaveText("Quorvel");
  await expect(page.locator(".topbar-back")).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Settings" })).toBeVisible();

  const refresh = page.waitForResponse((r) => r.url().endsWith("/ipc/auth_try_refresh"));
  await page.reload();
  expect((await refresh).status()).toBe(200);
  await expect(page.locator("header.topbar")).toBeVisible();
  await expect(page.getByRole("button", { name: "Sign in" })).toHaveCount(0);

  await page.getByRole("button", { name: "Sign out" }).click();
  await expect(page.getByRole("button", { name: "Sign in" })).toBeVisible();
  await page.reload();
  await expect(page.getByRole("button", { name: "Sign in" })).toBeVisible();
  await expect(page.locator("header.topbar")).toHaveCount(0);
});

test("tokens never reach local storage", async ({ page, host }) => {
  await page.goto(host.url);
  await signIn(page);
  const stored = await page.evaluate(() => JSON.stringify({ ...window.localStorage }));
  expect(stored).not.toMatch(/eyJ/);
});
