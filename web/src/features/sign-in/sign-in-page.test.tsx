import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AuthContext, type AuthValue } from "@/lib/auth/auth-context";
import { setTransport } from "@/lib/bridge/invoke";
import { FakeTransport } from "@/test/fake-transport";
import { SignInPage, TAGLINE_TIMING, WAITING_LIMIT_MS } from "./sign-in-page";
import { signInTaglines } from "./taglines";

const { stepMs: STEP_MS, restMs: REST_MS, fadeMs: FADE_MS } = TAGLINE_TIMING;

let fake: FakeTransport;
beforeEach(() => {
  vi.useFakeTimers();
  fake = new FakeTransport();
  setTransport(fake);
});
afterEach(() => {
  vi.useRealTimers();
  setTransport(null);
});

function renderPage(signIn: () => Promise<void>) {
  const auth: AuthValue = { user: null, isLoading: false, signIn, signOut: () => Promise.resolve() };
  return render(
    <AuthContext.Provider value={auth}>
      <SignInPage />
    </AuthContext.Provider>,
  );
}

const taglineTime = (text: string) => text.length * STEP_MS + REST_MS + FADE_MS;
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const tagline = () => document.querySelector(".sign-in-tagline")?.textContent;

describe("sign-in screen", () => {
  it("types the English tagline, then moves on to Spanish with the link in Spanish", () => {
    renderPage(() => Promise.resolve());
    const english = signInTaglines[0]?.text ?? "";
    advance(STEP_MS * 3);
    expect(tagline()).toBe(`${english.slice(0, 3)}|`);
    advance(taglineTime(english) - STEP_MS * 3);
    advance(STEP_MS);
    expect(tagline()).toBe("A|");
    expect(screen.getByRole("button", { name: "Más información" })).toBeTruthy();
  });

  it("keeps its timings: 38 ms a character, caret every 520 ms while typing, 3.2 s rest, 0.5 s fade", () => {
    renderPage(() => Promise.resolve());
    const box = () => document.querySelector<HTMLElement>(".sign-in-tagline");
    const caret = () => (box()?.querySelector(".sign-in-caret")?.getAttribute("data-caret") === "off" ? "0" : "1");
    const fading = () => box()?.getAttribute("data-phase") === "fading";
    advance(37);
    expect(tagline()).toBe("|");
    advance(1);
    expect(tagline()).toBe("E|");
    advance(519 - 38);
    expect(caret()).toBe("1");
    advance(1);
    expect(caret()).toBe("0");
    expect(tagline()).toBe(`${"Editorial analysis made for novelists, by novelists".slice(0, 13)}|`);
    advance(519);
    expect(caret()).toBe("0");
    advance(1);
    expect(caret()).toBe("1");
    // The English tagline has 51 characters: typed by 1938 ms, then resting with no caret.
    advance(1938 - 1040);
    expect(tagline()).toBe("Editorial analysis made for novelists, by novelists|");
    expect(caret()).toBe("0");
    advance(3199);
    expect(fading()).toBe(false);
    advance(1);
    expect(fading()).toBe(true);
    advance(499);
    expect(tagline()).toBe("Editorial analysis made for novelists, by novelists|");
    advance(1);
    expect(tagline()).toBe("|");
    expect(fading()).toBe(false);
    expect(caret()).toBe("1");
  });

  it("cycles through all eight languages back to English", () => {
    renderPage(() => Promise.resolve());
    for (const t of signInTaglines) advance(taglineTime(t.text) + STEP_MS);
    advance(STEP_MS * 2);
    expect(screen.getByRole("button", { name: "More info" })).toBeTruthy();
  });

  it("waits after a click, ignores a second click and returns on failure", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    let fail: (e: string) => void = () => {};
    const signIn = vi.fn(() => new Promise<void>((_, reject) => (fail = reject)));
    renderPage(signIn);
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    const button = screen.getByRole("button", { name: "Opening browser…" }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(screen.getByText("Complete sign-in in your browser, then return here.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "More info" })).toBeNull();
    fireEvent.click(button);
    expect(signIn).toHaveBeenCalledTimes(1);
    await act(async () => fail("cannot open browser"));
    expect(screen.getByRole("button", { name: "Sign in" })).toBeTruthy();
    expect(error).toHaveBeenCalledWith("Sign-in error:", "cannot open browser");
  });

  it("leaves waiting on auth-error and after a minute", async () => {
    renderPage(() => Promise.resolve());
    await act(async () => {});
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    await act(async () => {});
    act(() => fake.emit("auth-error", "state mismatch"));
    expect(screen.getByRole("button", { name: "Sign in" })).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    await act(async () => {});
    advance(WAITING_LIMIT_MS - 1);
    expect(screen.getByRole("button", { name: "Opening browser…" })).toBeTruthy();
    advance(1);
    expect(screen.getByRole("button", { name: "Sign in" })).toBeTruthy();
  });
});

describe("about dialog", () => {
  it("opens in the tagline's language, switches by chip, closes only outside the card", () => {
    renderPage(() => Promise.resolve());
    for (const t of signInTaglines.slice(0, 5)) advance(taglineTime(t.text) + STEP_MS);
    advance(STEP_MS);
    fireEvent.click(screen.getByRole("button", { name: "詳しく見る" }));
    const dialog = screen.getByRole("dialog");
    expect(dialog.getAttribute("lang")).toBe("ja");
    expect(screen.getByRole("button", { name: "日本語" }).getAttribute("aria-pressed")).toBe("true");

    // The tagline moves on; the dialog keeps its language.
    advance(10_000);
    expect(screen.getByRole("dialog").getAttribute("lang")).toBe("ja");

    fireEvent.click(screen.getByRole("button", { name: "English" }));
    expect(screen.getByText("What is Quorvel?")).toBeTruthy();
    expect(screen.getByText("How it works")).toBeTruthy();
    fireEvent.click(screen.getByText("Privacy"));
    expect(screen.queryByRole("dialog")).not.toBeNull();
    fireEvent.click(document.querySelector(".about-frame") as Element);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("closes with the close button and with Escape, and gives focus back to its opener", () => {
    renderPage(() => Promise.resolve());
    advance(STEP_MS);
    const opener = screen.getByRole("button", { name: "More info" });
    opener.focus();
    fireEvent.click(opener);
    expect(screen.getByRole("dialog", { name: "Quorvel" }).contains(document.activeElement)).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(opener);
    fireEvent.click(opener);
    fireEvent.keyDown(document.activeElement as Element, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(opener);
  });
});
