import { expect, presetPrefs, signIn, test } from "./host";

test.describe("without signing in", () => {
  test.use({ fakeServices: false });

  test("a stored dark theme applies before the page script runs", async ({ page, host }) => {
    await presetPrefs(page, { theme: "dark" });
    // Without the page script only the document's inline script can have set the theme.
    await page.route("**/assets/*.js", (route) => route.abort());
    await page.goto(host.url);
    expect(await page.evaluate(() => document.documentElement.getAttribute("data-theme"))).toBe("dark");
    const background = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
    expect(background).toBe("rgb(28, 26, 23)");
  });

  test("a light stored theme stays light under a dark system", async ({ page, host }) => {
    await page.emulateMedia({ colorScheme: "dark" });
    await presetPrefs(page, { theme: "light" });
    await page.goto(host.url);
    await expect(page.getByRole("button", { name: "Sign in" })).toBeVisible();
    expect(await page.evaluate(() => document.documentElement.hasAttribute("data-theme"))).toBe(false);
  });

  test("the system theme is followed when nothing is stored", async ({ page, host }) => {
    await page.emulateMedia({ colorScheme: "dark" });
    await page.goto(host.url);
    await expect(page.locator("html[data-theme=dark]")).toBeAttached();
    await page.emulateMedia({ colorScheme: "light" });
    await expect(page.locator("html:not([data-theme])")).toBeAttached();
  });
});

test("the interface language changes the texts", async ({ page, host }) => {
  await page.goto(host.url);
  await signIn(page);
  await expect(page.getByRole("button", { name: "Settings" })).toBeVisible();

  await page.evaluate(() => window.localStorage.setItem("quorvel_prefs", JSON.stringify({ uiLanguage: "de" })));
  await page.reload();
  await expect(page.getByRole("button", { name: "Einstellungen" })).toBeVisible();
  await expect(page.getByRole("button", { name: "Abmelden" })).toBeVisible();

  await page.evaluate(() => window.localStorage.setItem("quorvel_prefs", JSON.stringify({ uiLanguage: "ja" })));
  await page.reload();
  await expect(page.getByRole("button", { name: "設定" })).toBeVisible();
});

test.describe("with a French webview", () => {
  test.use({ locale: "fr-FR" });
  test("the language is detected when none is stored, and not stored", async ({ page, host }) => {
    await page.goto(host.url);
    await signIn(page);
    await expect(page.getByRole("button", { name: "Paramètres" })).toBeVisible();
    expect(await page.evaluate(() => window.localStorage.getItem("quorvel_prefs"))).toBeNull();
  });
});
