import { act, fireEvent, render, screen } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setCurrentAccessToken } from "@/lib/auth/access-token";
import { AuthContext, type AuthValue } from "@/lib/auth/auth-context";
import { createI18n } from "@/lib/i18n/i18n";
import { PREFS_KEY } from "@/lib/prefs/prefs";
import { useAppStore } from "@/lib/store/app-store";
import { type FakeTransport, installFakeTransport } from "@/test/fake-transport";
import { SettingsPage } from "./settings-page";

const transport = installFakeTransport();
let fake: FakeTransport;
beforeEach(() => {
  fake = transport();
  setCurrentAccessToken("at-1");
});
afterEach(() => {
  vi.useRealTimers();
  setCurrentAccessToken(null);
});

const user = { name: "Zoë Müller", email: "zoe@example.com" };

function renderSettings(signOut = () => Promise.resolve()) {
  const auth: AuthValue = { user, isLoading: false, signIn: () => Promise.resolve(), signOut };
  const i18n = createI18n("en");
  const view = render(
    <I18nextProvider i18n={i18n}>
      <AuthContext.Provider value={auth}>
        <SettingsPage />
      </AuthContext.Provider>
    </I18nextProvider>,
  );
  return { i18n, ...view };
}

const flush = () => act(async () => {});
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const balanceText = () => screen.getByTestId("credit-balance").textContent;
const button = (name: string) => screen.getByRole<HTMLButtonElement>("button", { name });

/** Answers a command from a list, one reply per call; the last one repeats. */
function answerInTurn(fakeTransport: FakeTransport, cmd: string, replies: unknown[]) {
  let n = 0;
  fakeTransport.answer(cmd, () => replies[Math.min(n++, replies.length - 1)]);
}

describe("settings: preferences", () => {
  it("applies a theme at once, stores it beside other members, and shows Saved for 1800 ms after the first change", async () => {
    vi.useFakeTimers();
    window.localStorage.setItem(PREFS_KEY, JSON.stringify({ theme: "light", kept: 1 }));
    renderSettings();
    await flush();
    expect(button("Light").getAttribute("aria-pressed")).toBe("true");

    fireEvent.click(button("Dark"));
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
    expect(JSON.parse(window.localStorage.getItem(PREFS_KEY) ?? "")).toEqual({ theme: "dark", kept: 1 });
    expect(button("Dark").getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByText("Saved")).toBeTruthy();

    await advance(1000);
    fireEvent.click(button("Light"));
    expect(document.documentElement.hasAttribute("data-theme")).toBe(false);
    await advance(799);
    expect(screen.queryByText("Saved")).not.toBeNull();
    await advance(1);
    expect(screen.queryByText("Saved")).toBeNull();
  });

  it("switches the language of the whole screen at once and stores it", async () => {
    const { i18n } = renderSettings();
    await flush();
    const select = screen.getByRole<HTMLSelectElement>("combobox", { name: "Interface language" });
    expect(select.value).toBe("en");
    expect([...select.options].map((o) => o.value)).toEqual([
      "en",
      "es",
      "fr",
      "de",
      "it",
      "ja",
      "ko",
      "pt",
      "ru",
      "zh",
    ]);
    fireEvent.change(select, { target: { value: "de" } });
    expect(i18n.language).toBe("de");
    expect(screen.getByRole("heading", { level: 1, name: "Einstellungen" })).toBeTruthy();
    expect(screen.getByRole("combobox", { name: "Sprache der Oberfläche" })).toBeTruthy();
    expect(JSON.parse(window.localStorage.getItem(PREFS_KEY) ?? "")).toEqual({ uiLanguage: "de" });
  });
});

describe("settings: account and credits", () => {
  it("shows who is signed in, '—' until the balance is read, then the balance; signs out at once", async () => {
    let answer: (balance: number) => void = () => {};
    fake.answer("get_credit_balance", () => new Promise((resolve) => (answer = resolve)));
    const signOut = vi.fn(() => Promise.resolve());
    renderSettings(signOut);
    expect(screen.getByText("Zoë Müller")).toBeTruthy();
    expect(screen.getByText("zoe@example.com")).toBeTruthy();
    expect(balanceText()).toBe("—");
    expect(fake.sent("get_credit_balance")[0]?.args).toStrictEqual({ accessToken: "at-1", email: "zoe@example.com" });
    await act(async () => answer(0));
    expect(balanceText()).toBe("0");
    fireEvent.click(button("Sign out"));
    expect(signOut).toHaveBeenCalledTimes(1);
  });

  it("checks out the chosen pack and opens the approval page", async () => {
    let approve: (url: string) => void = () => {};
    fake.answer("create_checkout_session", () => new Promise((resolve) => (approve = resolve)));
    renderSettings();
    await flush();
    expect(button("$12 3 Small pack").getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(button("$20 5 Best value"));
    fireEvent.click(button("Checkout with PayPal"));
    expect(button("Checkout with PayPal").disabled).toBe(true);
    expect(fake.sent("create_checkout_session")[0]?.args).toStrictEqual({ accessToken: "at-1", packageId: "pack_5" });
    await act(async () => approve("https://pay.example/approve?token=1"));
    expect(fake.sent("plugin:opener|open_url")[0]?.args).toStrictEqual({ url: "https://pay.example/approve?token=1" });
    expect(button("Checkout with PayPal").disabled).toBe(false);
  });

  it("shows a failed checkout's message until the next checkout starts, whatever pack is chosen", async () => {
    fake.answer("create_checkout_session", { error: "backend error 401: expired token" });
    renderSettings();
    fireEvent.click(button("Checkout with PayPal"));
    await flush();
    const message = "Your session has expired. Please sign out and sign back in.";
    expect(screen.getByText(message)).toBeTruthy();
    expect(screen.queryByText(/expired token/)).toBeNull();
    fireEvent.click(button("$5 1 Single"));
    expect(screen.getByText(message)).toBeTruthy();

    fake.answer("create_checkout_session", { value: "https://pay.example/a" });
    fake.answer("plugin:opener|open_url", { error: "Failed to open url: no browser" });
    fireEvent.click(button("Checkout with PayPal"));
    expect(screen.queryByText(message)).toBeNull();
    await flush();
    expect(screen.getByText("Checkout failed. Please try again or contact support.")).toBeTruthy();
  });

  it("says a failed checkout again in the language chosen after it", async () => {
    fake.answer("create_checkout_session", { error: "backend error 401: expired token" });
    renderSettings();
    fireEvent.click(button("Checkout with PayPal"));
    await flush();
    expect(screen.getByText("Your session has expired. Please sign out and sign back in.")).toBeTruthy();
    fireEvent.change(screen.getByRole("combobox", { name: "Interface language" }), { target: { value: "de" } });
    await flush();
    expect(screen.getByText("Ihre Sitzung ist abgelaufen. Bitte melden Sie sich ab und wieder an.")).toBeTruthy();
    expect(screen.queryByText("Your session has expired. Please sign out and sign back in.")).toBeNull();
  });

  it("a cancelled payment shows its banner until closed", async () => {
    renderSettings();
    await flush();
    act(() => fake.emit("payment-cancel", null));
    expect(screen.getByText("Payment cancelled.")).toBeTruthy();
    fireEvent.click(button("✕"));
    expect(screen.queryByText("Payment cancelled.")).toBeNull();
    expect(fake.sent("get_credit_balance")).toHaveLength(1);
  });

  it("a payment shows its banner and polls the balance with that moment's token until it rises", async () => {
    vi.useFakeTimers();
    answerInTurn(fake, "get_credit_balance", [2, 2, 2, 5, 9]);
    renderSettings();
    await flush();
    expect(balanceText()).toBe("2");

    act(() => fake.emit("payment-success", null));
    setCurrentAccessToken("at-2");
    expect(screen.getByText("Payment received — your balance has been updated.")).toBeTruthy();
    await advance(2000);
    expect(fake.sent("get_credit_balance")).toHaveLength(2);
    await advance(4000);
    expect(balanceText()).toBe("5");
    await advance(20_000);
    const polls = fake.sent("get_credit_balance").slice(1);
    expect(polls).toHaveLength(3);
    expect(polls.every((c) => JSON.stringify(c.args) === '{"accessToken":"at-1","email":"zoe@example.com"}')).toBe(
      true,
    );
    expect(useAppStore.getState().creditBalance).toBe(5);
  });

  it("a poll keeps running after the screen is left", async () => {
    vi.useFakeTimers();
    answerInTurn(fake, "get_credit_balance", [1, 1, 4]);
    const { unmount } = renderSettings();
    await flush();
    act(() => fake.emit("payment-success", null));
    unmount();
    await advance(10_000);
    expect(useAppStore.getState().creditBalance).toBe(4);
    expect(fake.sent("get_credit_balance")).toHaveLength(3);
  });
});

describe("settings: feedback", () => {
  const field = () => screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Feedback" });

  it("sends the text as typed, then thanks and stays closed for this visit", async () => {
    let done: () => void = () => {};
    fake.answer("submit_feedback", () => new Promise<null>((resolve) => (done = () => resolve(null))));
    renderSettings();
    expect(screen.getByText("0/2000")).toBeTruthy();
    expect(field().maxLength).toBe(2000);
    fireEvent.change(field(), { target: { value: "  More genres, please.  " } });
    expect(screen.getByText("24/2000")).toBeTruthy();
    fireEvent.click(button("Send"));
    expect(fake.sent("submit_feedback")[0]?.args).toStrictEqual({
      body: "  More genres, please.  ",
      accessToken: "at-1",
    });
    expect(button("Sending…").disabled).toBe(true);
    expect(field().disabled).toBe(true);
    await act(async () => done());
    expect(screen.getByText("Thank you — we read every message.")).toBeTruthy();
    expect(field().value).toBe("");
    expect(field().disabled).toBe(true);
    expect(button("Send").disabled).toBe(true);
  });

  it("refuses a blank message without sending, and typing clears the refusal", () => {
    renderSettings();
    fireEvent.change(field(), { target: { value: " \n " } });
    fireEvent.click(button("Send"));
    expect(screen.getByText("Please write something before sending.")).toBeTruthy();
    expect(fake.sent("submit_feedback")).toHaveLength(0);
    fireEvent.change(field(), { target: { value: " \n x" } });
    expect(screen.queryByText("Please write something before sending.")).toBeNull();
    expect(screen.getByText("4/2000")).toBeTruthy();
  });

  it("refuses a text longer than 2000 code units without sending", () => {
    renderSettings();
    fireEvent.change(field(), { target: { value: `${"😀".repeat(1000)}!` } });
    fireEvent.click(button("Send"));
    expect(screen.getByText("Please keep your message under 2,000 characters.")).toBeTruthy();
    expect(fake.sent("submit_feedback")).toHaveLength(0);
  });

  it.each([
    ["rate_limited", "You've sent 3 messages in the last 24 hours. Please wait before sending more."],
    ["backend error 500: boom", "Could not reach the server. Please try again later."],
  ])("a failure %j shows its message and keeps the text for another try", async (failure, message) => {
    fake.answer("submit_feedback", { error: failure });
    renderSettings();
    fireEvent.change(field(), { target: { value: "Hello" } });
    fireEvent.click(button("Send"));
    await flush();
    expect(screen.getByText(message)).toBeTruthy();
    expect(field().value).toBe("Hello");
    expect(field().disabled).toBe(false);
  });
});

describe("settings: about", () => {
  it("shows the fixed version and the four rows", () => {
    renderSettings();
    const rows = [...document.querySelectorAll(".settings-about-row")].map((row) => row.textContent);
    expect(rows).toEqual([
      "Version0.1.0",
      expect.stringMatching(/^PrivacyYour manuscript never leaves your device\./) as unknown as string,
      "AI modelAnthropic Claude",
      "Built withC++ · GTK · WebKitGTK · SQLite · React · TypeScript",
    ]);
    expect(document.querySelectorAll(".settings-about-divider")).toHaveLength(3);
  });
});
