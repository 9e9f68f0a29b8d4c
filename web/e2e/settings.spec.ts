import type { Page, Request } from "@playwright/test";
import { type Host, cloudRequests, expect, openedUrls, queueCloudReply, sendDeepLink, signIn, test } from "./host";

const BALANCE = "GET /v1/users/me";

async function openSettings(page: Page, name = "Settings"): Promise<void> {
  await page.locator("header.topbar").getByRole("button", { name }).click();
  await expect(page.getByRole("heading", { level: 1, name })).toBeVisible();
}

/** Opens the settings screen once it listens for the payment links. */
async function signInToSettings(page: Page, host: Host): Promise<void> {
  await page.goto(host.url);
  await signIn(page);
  const listening = ["payment-success", "payment-cancel"].map((event) =>
    page.waitForResponse(
      (r) => r.url().endsWith("/ipc/plugin%3Aevent%7Clisten") && r.request().postDataJSON().event === event,
    ),
  );
  await openSettings(page);
  await Promise.all(listening);
}

const balance = (page: Page) => page.getByTestId("credit-balance");

/** Counts the page's balance reads still waiting for their answer. */
function pendingBalanceReads(page: Page): () => number {
  let pending = 0;
  const isRead = (request: Request) => request.url().endsWith("/ipc/get_credit_balance");
  page.on("request", (request) => {
    if (isRead(request)) pending += 1;
  });
  const settled = (request: Request) => {
    if (isRead(request)) pending -= 1;
  };
  page.on("requestfinished", settled);
  page.on("requestfailed", settled);
  return () => pending;
}

test("theme and language change the page at once and survive a reload", async ({ page, host }) => {
  await page.clock.install();
  await signInToSettings(page, host);
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);

  await page.getByRole("button", { name: "Dark" }).click();
  await expect(page.locator("html[data-theme=dark]")).toBeAttached();
  expect(await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor)).toBe("rgb(28, 26, 23)");
  await page.getByRole("combobox", { name: "Interface language" }).selectOption("de");
  await expect(page.getByRole("heading", { level: 1, name: "Einstellungen" })).toBeVisible();
  await expect(page.locator("header.topbar").getByRole("button", { name: "Abmelden" })).toBeVisible();
  await expect(page.getByText("Gespeichert", { exact: true })).toBeVisible();
  await page.clock.runFor(1800);
  await expect(page.getByText("Gespeichert", { exact: true })).toHaveCount(0);

  await page.reload();
  await page.clock.resume();
  await expect(page.locator("html[data-theme=dark]")).toBeAttached();
  await openSettings(page, "Einstellungen");
  await expect(page.getByRole("combobox", { name: "Sprache der Oberfläche" })).toHaveValue("de");
  await expect(page.getByRole("button", { name: "Dunkel" })).toHaveAttribute("aria-pressed", "true");
});

test("the balance shows the fake's value; a completed checkout adds its pack", async ({ page, host }) => {
  await signInToSettings(page, host);
  await expect(balance(page)).toHaveText("100");
  await page.getByRole("button", { name: /Best value/ }).click();
  await page.getByRole("button", { name: "Checkout with PayPal" }).click();
  await expect
    .poll(() => openedUrls(host))
    .toContainEqual(expect.stringMatching(/^http:\/\/127\.0\.0\.1:\d+\/checkout\/approve\?session=cs-1$/));
  expect((await cloudRequests(host, "POST /v1/credits/checkout")).map((r) => r.body)).toEqual([
    { package_id: "pack_5" },
  ]);
  // The payment page, opened as the system browser would: it approves at once and links back.
  const approval = (await openedUrls(host)).find((url) => url.includes("/checkout/approve"));
  const approved = await fetch(approval!, { redirect: "manual" });
  expect(approved.headers.get("location")).toBe("quorvel://payment-success");
  await sendDeepLink(host, "quorvel://payment-success");
  await expect(balance(page)).toHaveText("105", { timeout: 15_000 });
});

test("a failed checkout shows the session message, never the server's text, in the language chosen after it", async ({
  page,
  host,
}) => {
  await signInToSettings(page, host);
  await queueCloudReply(host, "POST /v1/credits/checkout", 401, { error: "token expired" });
  await page.getByRole("button", { name: "Checkout with PayPal" }).click();
  await expect(page.getByText("Your session has expired. Please sign out and sign back in.")).toBeVisible();
  await expect(page.getByText(/token expired/)).toHaveCount(0);
  await page.getByRole("combobox", { name: "Interface language" }).selectOption("de");
  await expect(page.getByText("Ihre Sitzung ist abgelaufen. Bitte melden Sie sich ab und wieder an.")).toBeVisible();
  await expect(page.getByText("Your session has expired. Please sign out and sign back in.")).toHaveCount(0);
});

test("a payment-success link shows the banner and polls the balance until it rises", async ({ page, host }) => {
  await page.clock.install();
  const pending = pendingBalanceReads(page);
  await signInToSettings(page, host);
  await expect(balance(page)).toHaveText("100");
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  // The reads of sign-in and of the screen must not take the replies queued for the poll.
  await expect.poll(pending).toBe(0);
  const before = (await cloudRequests(host, BALANCE)).length;
  await queueCloudReply(host, BALANCE, 200, { credit_balance: 100 });
  await queueCloudReply(host, BALANCE, 200, { credit_balance: 103 });

  await sendDeepLink(host, ["https://elsewhere.example/", "quorvel://payment-success?session=7"]);
  await expect(page.getByText("Payment received — your balance has been updated.")).toBeVisible();
  // Each tick's read is answered before the clock moves on, so the two reads never overlap.
  const tick = async (reads: number) => {
    await page.clock.runFor(2000);
    await expect.poll(async () => (await cloudRequests(host, BALANCE)).length).toBe(before + reads);
    await expect.poll(pending).toBe(0);
  };
  await tick(1);
  await expect(balance(page)).toHaveText("100");
  await tick(2);
  await expect(balance(page)).toHaveText("103");
  // Risen: no further requests, however long the page waits.
  await page.clock.runFor(30_000);
  await page.waitForLoadState("networkidle");
  expect((await cloudRequests(host, BALANCE)).length).toBe(before + 2);
  await expect(balance(page)).toHaveText("103");

  await page.getByRole("button", { name: "✕" }).click();
  await expect(page.getByText("Payment received — your balance has been updated.")).toHaveCount(0);
});

test("a payment-cancel link shows its banner", async ({ page, host }) => {
  await signInToSettings(page, host);
  await expect(balance(page)).toHaveText("100");
  await sendDeepLink(host, "quorvel://payment-cancel");
  await expect(page.getByText("Payment cancelled.")).toBeVisible();
});

test("feedback sends, refuses an empty or over-long text, and shows the rate-limit text", async ({ page, host }) => {
  await signInToSettings(page, host);
  const field = page.getByRole("textbox", { name: "Feedback" });
  const send = page.getByRole("button", { name: "Send" });

  await field.fill("   ");
  await send.click();
  await expect(page.getByText("Please write something before sending.")).toBeVisible();

  // The field itself stops at 2000 characters.
  await field.fill("x".repeat(2100));
  await expect(field).toHaveValue("x".repeat(2000));
  await expect(page.getByText("2000/2000")).toBeVisible();
  await field.evaluate((element: HTMLTextAreaElement) => element.removeAttribute("maxlength"));
  await field.fill("x".repeat(2001));
  await send.click();
  await expect(page.getByText("Please keep your message under 2,000 characters.")).toBeVisible();
  expect(await cloudRequests(host, "POST /v1/feedback")).toEqual([]);

  await queueCloudReply(host, "POST /v1/feedback", 429, { error: "slow down" });
  await field.fill("The timeline view is lovely.");
  await send.click();
  await expect(
    page.getByText("You've sent 3 messages in the last 24 hours. Please wait before sending more."),
  ).toBeVisible();

  await field.fill("The timeline view is lovely!");
  await expect(page.getByText("28/2000")).toBeVisible();
  await send.click();
  await expect(page.getByText("Thank you — we read every message.")).toBeVisible();
  await expect(field).toBeDisabled();
  await expect(field).toHaveValue("");
  const sent = (await cloudRequests(host, "POST /v1/feedback")).map((r) => r.body);
  expect(sent).toEqual([
    expect.objectContaining({ body: "The timeline view is lovely." }),
    { body: "The timeline view is lovely!", app_version: "0.1.0", os: "Linux", manuscript_count: 0 },
  ]);
});
