import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { currentAccessToken } from "@/lib/auth/access-token";
import { useAppStore } from "@/lib/store/app-store";
import { type FakeTransport, installFakeTransport } from "@/test/fake-transport";
import { idToken, renderApp } from "@/test/render-app";

const transport = installFakeTransport();
let fake: FakeTransport;
beforeEach(() => {
  fake = transport();
  // The library opens first after sign-in; it reads an empty list.
  fake.answer("get_manuscripts", { value: [] });
});

const tokens = { access_token: "at-1", id_token: idToken({ name: "Zoë Müller", email: "zoe@example.com" }) };

describe("page shell", () => {
  it("shows only the background while restoring, then the sign-in screen", async () => {
    let fail: (text: string) => void = () => {};
    fake.answer("auth_try_refresh", () => new Promise((_, reject) => (fail = reject)));
    const { container } = renderApp();
    expect(container.querySelector(".animated-background")).not.toBeNull();
    expect(screen.queryByText("Sign in")).toBeNull();
    expect(container.querySelector(".topbar")).toBeNull();
    await act(async () => fail("No refresh token stored"));
    expect(await screen.findByRole("button", { name: "Sign in" })).toBeTruthy();
    expect(container.querySelector(".topbar")).toBeNull();
  });

  it("restores a session into the library frame and reads the balance with the e-mail", async () => {
    fake.answer("auth_try_refresh", { value: tokens });
    fake.answer("get_credit_balance", { value: 12 });
    const { container } = renderApp();
    await waitFor(() => expect(container.querySelector(".topbar")).not.toBeNull());
    expect(container.querySelector(".topbar-back")).toBeNull();
    expect(currentAccessToken()).toBe("at-1");
    expect(fake.sent("get_credit_balance")[0]?.args).toStrictEqual({ accessToken: "at-1", email: "zoe@example.com" });
    await waitFor(() => expect(useAppStore.getState().creditBalance).toBe(12));
    expect(window.localStorage.length).toBe(0);
  });

  it.each([
    ["empty tokens", { access_token: "", id_token: "" }],
    ["a missing token", { access_token: "a", id_token: null }],
  ])("a refresh reply with %s stays signed out", async (_name, reply) => {
    fake.answer("auth_try_refresh", { value: reply });
    renderApp();
    expect(await screen.findByRole("button", { name: "Sign in" })).toBeTruthy();
    expect(fake.sent("get_credit_balance")).toHaveLength(0);
  });

  it("signs in on auth-complete and out through the top bar", async () => {
    fake.answer("auth_try_refresh", { error: "No refresh token stored" });
    const { container } = renderApp();
    await screen.findByRole("button", { name: "Sign in" });
    act(() => fake.emit("auth-complete", tokens));
    await waitFor(() => expect(container.querySelector(".topbar")).not.toBeNull());

    useAppStore.setState({ creditBalance: 5, manuscripts: [], error: "x" });
    fireEvent.click(screen.getByRole("button", { name: "Sign out" }));
    expect(await screen.findByRole("button", { name: "Sign in" })).toBeTruthy();
    expect(fake.sent("auth_logout")).toHaveLength(1);
    expect(currentAccessToken()).toBeNull();
    expect(useAppStore.getState()).toMatchObject({ creditBalance: null, error: null });
  });

  it("a failing sign-out leaves the page signed in", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    fake.answer("auth_try_refresh", { value: tokens });
    fake.answer("auth_logout", { error: "poisoned lock: another task failed inside" });
    const { container } = renderApp();
    await waitFor(() => expect(container.querySelector(".topbar")).not.toBeNull());
    fireEvent.click(screen.getByRole("button", { name: "Sign out" }));
    await waitFor(() => expect(fake.sent("auth_logout")).toHaveLength(1));
    expect(container.querySelector(".topbar")).not.toBeNull();
    expect(currentAccessToken()).toBe("at-1");
  });

  it("an unreadable identity token leaves nobody signed in", async () => {
    fake.answer("auth_try_refresh", { value: { access_token: "a", id_token: "x.y" } });
    renderApp();
    expect(await screen.findByRole("button", { name: "Sign in" })).toBeTruthy();
  });

  it("the top bar: back button off /library, settings highlighted on /settings, texts translated", async () => {
    fake.answer("auth_try_refresh", { value: tokens });
    const { container, i18n } = renderApp();
    await waitFor(() => expect(container.querySelector(".topbar")).not.toBeNull());
    const settings = screen.getByRole("button", { name: "Settings" });
    fireEvent.click(settings);
    await waitFor(() => expect(settings.className).toBe("topbar-link active"));
    const back = container.querySelector(".topbar-back");
    expect(back?.getAttribute("data-tooltip")).toBe("Go back");
    fireEvent.click(back as Element);
    await waitFor(() => expect(container.querySelector(".topbar-back")).toBeNull());
    expect(settings.className).toBe("topbar-link");

    await act(() => i18n.changeLanguage("de"));
    expect(screen.getByRole("button", { name: "Einstellungen" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Abmelden" })).toBeTruthy();
  });
});
