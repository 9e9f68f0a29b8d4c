import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { RouterProvider, createMemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setCurrentAccessToken } from "@/lib/auth/access-token";
import type { AnalysisCache, AnalysisType } from "@/lib/bridge/records";
import type { InvokeArgs, RawBody } from "@/lib/bridge/transport";
import { createI18n } from "@/lib/i18n/i18n";
import { useAppStore } from "@/lib/store/app-store";
import { deferred } from "@/test/deferred";
import { type FakeTransport, installFakeTransport } from "@/test/fake-transport";
import { AnalysisPage } from "./analysis-page";
import { MANUSCRIPT, analysisRow } from "./test-rows";

// The PDF library stays out of these tests: the report renders as a few bytes.
vi.mock("./report/worker/render-in-worker", () => ({
  renderReport: async () => ({ bytes: new TextEncoder().encode("%PDF-1.3"), typeLabel: "Standard Analysis" }),
  warmReportWorker: () => undefined,
}));

const transport = installFakeTransport();
let fake: FakeTransport;
beforeEach(() => {
  fake = transport();
  fake.answer("get_manuscript", { value: MANUSCRIPT });
  setCurrentAccessToken("tok");
});
afterEach(() => {
  setCurrentAccessToken(null);
  vi.useRealTimers();
});

const typeOf = (args: InvokeArgs | RawBody) => (args as InvokeArgs).analysisType as AnalysisType;

function storeRows(rows: Partial<Record<AnalysisType, AnalysisCache>>) {
  fake.answer("get_analysis_cache", (args) => rows[typeOf(args)] ?? null);
}

function renderScreen(i18n = createI18n("en")) {
  const router = createMemoryRouter(
    [
      { path: "/manuscript/:id/analysis", element: <AnalysisPage /> },
      { path: "*", element: <p>elsewhere</p> },
    ],
    { initialEntries: ["/manuscript/m1/analysis"] },
  );
  render(
    <I18nextProvider i18n={i18n}>
      <RouterProvider router={router} />
    </I18nextProvider>,
  );
  return router;
}

/** Lets every settled reply reach the screen. */
const settle = () => act(async () => {});
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const pill = () => document.querySelector(".analysis-title-row .analysis-type-pill");
const banner = () => document.querySelector(".error-banner span")?.textContent ?? null;
/** The dialog's balance line without the coin's letter. */
const balanceLine = () =>
  [...(document.querySelector(".analysis-modal-balance")?.childNodes ?? [])]
    .filter((node) => node.nodeName.toLowerCase() !== "svg")
    .map((node) => node.textContent)
    .join("");
const commandsSent = () => fake.calls.map((call) => call.cmd);

/** Presses a button as the keyboard does: it has focus when it is pressed. */
function press(button: HTMLElement) {
  button.focus();
  fireEvent.click(button);
}

async function chooseInDialog(option: string | null, run: string) {
  press(screen.getByRole("button", { name: "✦ Run Analysis" }));
  const dialog = within(screen.getByRole("dialog"));
  if (option !== null) press(dialog.getByRole("button", { name: new RegExp(option) }));
  press(dialog.getByRole("button", { name: run }));
  await settle();
}

describe("entry", () => {
  it("reads the three stored types at once and opens on the most thorough", async () => {
    storeRows({ standard: analysisRow("standard"), structural: analysisRow("structural") });
    renderScreen();
    expect(await screen.findByText("The structural summary.", { exact: false })).toBeTruthy();
    expect(fake.sent("get_analysis_cache").map((c) => c.args)).toEqual(
      ["standard", "deep", "structural"].map((analysisType) => ({
        manuscriptId: "m1",
        versionHash: "hash-1",
        analysisType,
      })),
    );
    expect(screen.getByRole("link", { name: "The Harbour Letters" }).getAttribute("href")).toBe("/manuscript/m1");
  });

  it.each([
    ["standard and structural", ["standard", "structural"], ["✦ Structural", "Standard", "✦ Structural"]],
    ["all three", ["standard", "deep", "structural"], ["✦ Structural", "Standard", "✦ Deep", "✦ Structural"]],
  ] as [string, AnalysisType[], string[]][])("toggles in order through %s", async (_, types, order) => {
    storeRows(Object.fromEntries(types.map((type) => [type, analysisRow(type)])));
    renderScreen();
    await screen.findByText("Analysis Summary");
    const seen = [pill()?.textContent];
    const tips = [pill()?.getAttribute("data-tooltip")];
    for (let i = 1; i < order.length; i++) {
      fireEvent.click(pill() as Element);
      seen.push(pill()?.textContent);
      tips.push(pill()?.getAttribute("data-tooltip"));
    }
    expect(seen).toEqual(order);
    // The tooltip names what the next click shows.
    expect(tips.slice(0, -1)).toEqual(order.slice(1).map((label) => `Switch to ${label.replace("✦ ", "")} Analysis`));
  });

  it("keeps its header and the way back while it loads", async () => {
    const record = deferred<typeof MANUSCRIPT>();
    fake.answer("get_manuscript", () => record.promise);
    const router = renderScreen();
    await settle();
    expect(document.querySelector(".page-body .spinner-large")).not.toBeNull();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Analysis");
    fireEvent.click(screen.getByRole("link", { name: "Library" }));
    expect(router.state.location.pathname).toBe("/library");
  });

  it("shows a static badge for a lone deep result, without the star", async () => {
    storeRows({ deep: analysisRow("deep") });
    renderScreen();
    await screen.findByText("Analysis Summary");
    expect(pill()?.tagName).toBe("SPAN");
    expect(pill()?.textContent).toBe("Deep");
  });

  it("opens on the intro, and shows a failed read in the banner", async () => {
    fake.answer("get_analysis_cache", { error: "database is locked" });
    renderScreen();
    expect(await screen.findByText("Editorial Analysis")).toBeTruthy();
    expect(banner()).toBe("database is locked");
    expect(document.querySelector(".analysis-intro-body strong")?.textContent).toBe("The Harbour Letters");
  });

  it("names no manuscript it cannot find, reads no rows, and still runs for the route's id", async () => {
    fake.answer("get_manuscript", { value: null });
    useAppStore.setState({ creditBalance: 5 });
    fake.answer("get_credit_balance", { value: 5 });
    fake.answer("run_analysis", { value: analysisRow("standard") });
    renderScreen();
    expect(await screen.findByText("your manuscript")).toBeTruthy();
    expect(screen.getByRole("link", { name: "—" })).toBeTruthy();
    expect(fake.sent("get_analysis_cache")).toHaveLength(0);
    await chooseInDialog(null, "✦ Run Analysis");
    expect(await screen.findByText("Analysis Summary")).toBeTruthy();
    expect(fake.sent("run_analysis")[0]?.args).toEqual({
      manuscriptId: "m1",
      accessToken: "tok",
      analysisType: "standard",
    });
  });

  it("shows a message in place of a result that does not parse, keeping the header", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    storeRows({ standard: analysisRow("standard", { timeline_analysis: "{broken" }) });
    renderScreen();
    expect(await screen.findByText("Something went wrong on this screen.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "✦ New Analysis" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Export PDF" }).hasAttribute("disabled")).toBe(false);
  });
});

describe("the PDF export", () => {
  it("saves the shown result where the writer chooses and puts a failure in the banner", async () => {
    storeRows({ standard: analysisRow("standard") });
    fake.answer("plugin:dialog|save", { value: "/home/w/report.pdf" });
    fake.answer("plugin:fs|write_file", { error: "Permission denied (os error 13)" });
    renderScreen();
    await screen.findByText("Analysis Summary");
    fireEvent.click(screen.getByRole("button", { name: "Export PDF" }));
    await settle();
    expect((fake.sent("plugin:dialog|save")[0]?.args as InvokeArgs).options).toMatchObject({
      defaultPath: "The Harbour Letters – Standard Analysis.pdf",
    });
    expect(banner()).toBe("Permission denied. Choose a different save location.");
    expect(screen.getByRole("button", { name: "Export PDF" }).hasAttribute("disabled")).toBe(false);
  });
});

describe("a run", () => {
  beforeEach(() => {
    useAppStore.setState({ creditBalance: 10 });
    fake.answer("get_credit_balance", { value: 10 });
  });

  it("asks the balance afresh, deletes the old result, runs, and shows the new one", async () => {
    const reply = deferred<AnalysisCache>();
    fake.answer("run_analysis", () => reply.promise);
    renderScreen();
    await screen.findByText("Editorial Analysis");
    await chooseInDialog("Deep Analysis", "✦ Run Deep Analysis");
    // The run button went with the dialog: the progress view that replaced it has focus.
    expect(document.activeElement).toBe(document.querySelector(".analysis-running"));
    expect(useAppStore.getState().runningAnalysis).toMatchObject({ manuscriptId: "m1", type: "deep" });
    expect(screen.queryByRole("button", { name: "✦ New Analysis" })).toBeNull();
    expect(commandsSent().slice(-3)).toEqual(["get_credit_balance", "delete_analysis_cache_by_type", "run_analysis"]);
    expect(fake.sent("delete_analysis_cache_by_type")[0]?.args).toEqual({ manuscriptId: "m1", analysisType: "deep" });
    fake.answer("get_credit_balance", { value: 8 });
    reply.resolve(analysisRow("deep"));
    expect(await screen.findByText("The deep summary.", { exact: false })).toBeTruthy();
    expect(useAppStore.getState().runningAnalysis).toBeNull();
    await settle();
    expect(useAppStore.getState().creditBalance).toBe(8);
  });

  it.each([
    [
      "a fresh balance below the cost",
      { value: 2 },
      "Not enough credits (you have 2, this costs 3). Buy more in Settings.",
      2,
    ],
    ["a failed balance read", { error: "backend unreachable: timeout" }, "backend unreachable: timeout", 10],
  ])("stops before deleting anything on %s", async (_, answer, text, balanceAfter) => {
    storeRows({ standard: analysisRow("standard") });
    renderScreen();
    await screen.findByText("Analysis Summary");
    fake.answer("get_credit_balance", answer);
    fireEvent.click(screen.getByRole("button", { name: "✦ New Analysis" }));
    fireEvent.click(screen.getByRole("button", { name: /Structural Analysis/ }));
    fireEvent.click(screen.getByRole("button", { name: "✦ Run Structural Analysis" }));
    await settle();
    expect(banner()).toBe(text);
    expect(fake.sent("delete_analysis_cache_by_type")).toHaveLength(0);
    expect(fake.sent("run_analysis")).toHaveLength(0);
    expect(screen.getByText("Analysis Summary")).toBeTruthy();
    expect(useAppStore.getState().runningAnalysis).toBeNull();
    // The dialog opened again weighs the balance just read.
    expect(useAppStore.getState().creditBalance).toBe(balanceAfter);
  });

  it.each([
    ["insufficient_credits:0:2", "Not enough credits (you have 0, this costs 2). Buy more in Settings."],
    ["analysis timed out after 10 minutes", "analysis timed out after 10 minutes"],
  ])("shows the failure %s and falls back to what is left", async (failure, text) => {
    storeRows({ deep: analysisRow("deep"), standard: analysisRow("standard") });
    fake.answer("run_analysis", { error: failure });
    renderScreen();
    await screen.findByText("The deep summary.", { exact: false });
    // The failed run loses the deep result; only standard is left, so no toggle.
    fireEvent.click(screen.getByRole("button", { name: "✦ New Analysis" }));
    fireEvent.click(screen.getByRole("button", { name: /Deep Analysis/ }));
    fireEvent.click(screen.getByRole("button", { name: "✦ Run Deep Analysis" }));
    await settle();
    expect(banner()).toBe(text);
    expect(screen.getByText("Editorial Analysis")).toBeTruthy();
    expect(pill()).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(banner()).toBeNull();
  });

  it("takes the deep offer after a fresh balance check", async () => {
    storeRows({ standard: analysisRow("standard", { deep_recommended: true }) });
    fake.answer("run_analysis", { value: analysisRow("deep") });
    renderScreen();
    await screen.findByText("✦ A deep analysis may help");
    fireEvent.click(screen.getByRole("button", { name: "✦ Run Deep Analysis" }));
    expect(await screen.findByText("The deep summary.", { exact: false })).toBeTruthy();
    // The balance is read before anything is deleted, and again once the result is in.
    expect(commandsSent().filter((cmd) => !cmd.startsWith("get_analysis_cache") && cmd !== "get_manuscript")).toEqual([
      "get_credit_balance",
      "delete_analysis_cache_by_type",
      "run_analysis",
      "get_credit_balance",
    ]);
    expect(screen.queryByText("✦ A deep analysis may help")).toBeNull();
  });

  it("goes on after the screen is left: the marker is cleared and the balance refreshed", async () => {
    const reply = deferred<AnalysisCache>();
    fake.answer("run_analysis", () => reply.promise);
    const router = renderScreen();
    await screen.findByText("Editorial Analysis");
    await chooseInDialog(null, "✦ Run Analysis");
    await act(() => router.navigate("/library"));
    expect(useAppStore.getState().runningAnalysis).not.toBeNull();
    fake.answer("get_credit_balance", { value: 9 });
    reply.resolve(analysisRow("standard"));
    await settle();
    expect(useAppStore.getState().runningAnalysis).toBeNull();
    expect(useAppStore.getState().creditBalance).toBe(9);
  });

  it("ends only its own marker", async () => {
    const reply = deferred<AnalysisCache>();
    fake.answer("run_analysis", () => reply.promise);
    renderScreen();
    await screen.findByText("Editorial Analysis");
    await chooseInDialog(null, "✦ Run Analysis");
    const other = { manuscriptId: "m2", type: "deep", startedAt: 1, resultCleared: true };
    useAppStore.setState({ runningAnalysis: other });
    reply.reject("backend error 500: boom");
    await settle();
    expect(useAppStore.getState().runningAnalysis).toEqual(other);
  });
});

/** Starts a standard run over the shown result, leaves the screen and comes back: the new screen resumes it. */
async function runLeaveAndReturn() {
  useAppStore.setState({ creditBalance: 10 });
  const router = renderScreen();
  await settle();
  fireEvent.click(screen.getByRole("button", { name: "✦ New Analysis" }));
  fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "✦ Run Analysis" }));
  await settle();
  await act(() => router.navigate("/library"));
  await act(() => router.navigate("/manuscript/m1/analysis"));
  await settle();
}

describe("resuming and polling", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(Math, "random").mockReturnValue(0.5);
  });

  it("resumes the progress view where the run is and shows the row once a poll finds it", async () => {
    vi.setSystemTime(1_000_000);
    useAppStore.setState({
      runningAnalysis: { manuscriptId: "m1", type: "standard", startedAt: 1_000_000 - 200_000, resultCleared: true },
    });
    let stored: AnalysisCache | null = null;
    fake.answer("get_analysis_cache", () => stored);
    renderScreen();
    await settle();
    expect(document.querySelector(".analysis-running-message")?.textContent).toBe("Almost there…");
    expect(fake.sent("get_analysis_cache")).toHaveLength(0);
    await advance(4999);
    expect(fake.sent("get_analysis_cache")).toHaveLength(0);
    await advance(1);
    expect(fake.sent("get_analysis_cache")[0]?.args).toEqual({
      manuscriptId: "m1",
      versionHash: "hash-1",
      analysisType: "standard",
    });
    stored = analysisRow("standard");
    await advance(5000);
    expect(screen.getByText("Analysis Summary")).toBeTruthy();
    expect(useAppStore.getState().runningAnalysis).toBeNull();
    await advance(20_000);
    expect(fake.sent("get_analysis_cache")).toHaveLength(2);
  });

  it("gives up after three failed reads in a row, leaving the marker", async () => {
    const marker = { manuscriptId: "m1", type: "deep", startedAt: Date.now(), resultCleared: true };
    useAppStore.setState({ runningAnalysis: marker });
    const replies: (AnalysisCache | null | Error)[] = [
      new Error("x"),
      new Error("x"),
      null,
      new Error("x"),
      new Error("x"),
      new Error("x"),
    ];
    fake.answer("get_analysis_cache", () => {
      const next = replies.shift();
      if (next instanceof Error) throw "connection refused";
      return next ?? null;
    });
    renderScreen();
    await settle();
    await advance(25_000);
    expect(document.querySelector(".analysis-running")).not.toBeNull();
    await advance(5000);
    expect(banner()).toBe("Connection lost. Please check your network and try again.");
    expect(document.querySelector(".analysis-running")).toBeNull();
    expect(useAppStore.getState().runningAnalysis).toEqual(marker);
    await advance(20_000);
    expect(fake.sent("get_analysis_cache")).toHaveLength(6);
  });

  it("keeps counting failed reads across a change of language, gives up in the new one, and follows the next", async () => {
    useAppStore.setState({
      runningAnalysis: { manuscriptId: "m1", type: "deep", startedAt: Date.now(), resultCleared: true },
    });
    fake.answer("get_analysis_cache", () => {
      throw "connection refused";
    });
    const i18n = createI18n("en");
    renderScreen(i18n);
    await settle();
    await advance(10_000);
    await act(async () => void (await i18n.changeLanguage("de")));
    await advance(5000);
    expect(fake.sent("get_analysis_cache")).toHaveLength(3);
    expect(banner()).toBe("Verbindung verloren. Bitte prüfen Sie Ihr Netzwerk und versuchen Sie es erneut.");
    await act(async () => void (await i18n.changeLanguage("fr")));
    expect(banner()).toBe("Connexion perdue. Vérifiez votre réseau et réessayez.");
    expect(screen.getByRole("button", { name: "Fermer" })).toBeTruthy();
  });

  it("never shows the old result as a resumed run's while the run has not yet removed it", async () => {
    // The run's type already has a result; the writer leaves while the balance is still being read.
    const rows: Partial<Record<AnalysisType, AnalysisCache>> = { standard: analysisRow("standard", { id: "old" }) };
    fake.answer("get_analysis_cache", (args) => rows[typeOf(args)] ?? null);
    const balance = deferred<number>();
    fake.answer("get_credit_balance", () => balance.promise);
    fake.answer("delete_analysis_cache_by_type", (args) => void delete rows[typeOf(args)]);
    const reply = deferred<AnalysisCache>();
    fake.answer("run_analysis", () => reply.promise);
    await runLeaveAndReturn();
    const progress = () => document.querySelector(".analysis-running") !== null;
    expect(progress()).toBe(true);
    await advance(15_000);
    expect(progress()).toBe(true);
    expect(screen.queryByText("Analysis Summary")).toBeNull();

    await act(async () => balance.resolve(10));
    await advance(10_000);
    expect(progress()).toBe(true);
    expect(fake.sent("get_analysis_cache").length).toBeGreaterThan(3);

    rows.standard = analysisRow("standard", { id: "new", full_report: "The new summary." });
    await act(async () => reply.resolve(rows.standard as AnalysisCache));
    await settle();
    expect(progress()).toBe(false);
    expect(screen.getByText("The new summary.", { exact: false })).toBeTruthy();
  });

  it.each([
    ["its balance cannot be read", { error: "backend unreachable: timeout" }, "backend unreachable: timeout"],
    ["its credits are short", { value: 0 }, "Not enough credits (you have 0, this costs 1). Buy more in Settings."],
  ])("shows the refusal of a resumed run when %s, over the untouched old result", async (_, answer, text) => {
    storeRows({ standard: analysisRow("standard") });
    const balance = deferred<number>();
    fake.answer("get_credit_balance", () => balance.promise);
    await runLeaveAndReturn();
    expect(document.querySelector(".analysis-running")).not.toBeNull();

    await act(async () => ("error" in answer ? balance.reject(answer.error) : balance.resolve(answer.value)));
    await settle();
    expect(document.querySelector(".analysis-running")).toBeNull();
    expect(banner()).toBe(text);
    expect(fake.sent("delete_analysis_cache_by_type")).toHaveLength(0);
  });

  it("announces the progress from its first tick on, not while it appears", async () => {
    useAppStore.setState({
      runningAnalysis: { manuscriptId: "m1", type: "standard", startedAt: Date.now(), resultCleared: true },
    });
    renderScreen();
    await settle();
    const status = () => screen.getByRole("status").textContent;
    expect(status()).toBe("");
    await advance(1000);
    expect(status()).toBe("Pass 1 of 3  ·  Orientation. Mapping your manuscript…");
  });

  it("reads the stored rows when the resumed run ends elsewhere", async () => {
    const marker = { manuscriptId: "m1", type: "deep", startedAt: Date.now(), resultCleared: true };
    useAppStore.setState({ runningAnalysis: marker });
    storeRows({ standard: analysisRow("standard"), deep: analysisRow("deep") });
    renderScreen();
    await settle();
    expect(document.querySelector(".analysis-running")).not.toBeNull();
    act(() => useAppStore.getState().clearRunningAnalysis(marker));
    await settle();
    expect(screen.getByText("The deep summary.", { exact: false })).toBeTruthy();
    expect(pill()?.textContent).toBe("✦ Deep");
  });

  it("stops every timer when the screen is left", async () => {
    useAppStore.setState({
      runningAnalysis: { manuscriptId: "m1", type: "standard", startedAt: Date.now(), resultCleared: true },
    });
    const router = renderScreen();
    await settle();
    expect(vi.getTimerCount()).toBeGreaterThan(0);
    await act(() => router.navigate("/library"));
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("the type dialog", () => {
  it.each([
    ["standard", 1, true, "1"],
    ["standard", 0, false, "You need 1 credits — you have 0."],
    ["Deep Analysis", 2, true, "2"],
    ["Deep Analysis", 1, false, "You need 2 credits — you have 1."],
    ["Structural Analysis", 2, false, "You need 3 credits — you have 2."],
    ["Structural Analysis", 3, true, "3"],
  ])("with %s selected and a balance of %s the run button is enabled: %s", async (option, balance, enabled, line) => {
    useAppStore.setState({ creditBalance: balance });
    renderScreen();
    await screen.findByText("Editorial Analysis");
    fireEvent.click(screen.getByRole("button", { name: "✦ Run Analysis" }));
    if (option !== "standard") fireEvent.click(screen.getByRole("button", { name: new RegExp(option) }));
    const dialog = screen.getByRole("dialog");
    const run = [...dialog.querySelectorAll(".btn-primary")][0] as HTMLButtonElement;
    expect(run.disabled).toBe(!enabled);
    expect(balanceLine()).toBe(line);
  });

  it("without a balance offers a refresh and shows the balance when it arrives", async () => {
    fake.answer("get_credit_balance", { value: 4 });
    renderScreen();
    await screen.findByText("Editorial Analysis");
    fireEvent.click(screen.getByRole("button", { name: "✦ Run Analysis" }));
    expect(balanceLine()).toBe("Balance unavailable. Refresh");
    expect(fake.sent("get_credit_balance")).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: "Refresh" }));
    await settle();
    expect(balanceLine()).toBe("4");
    expect(fake.sent("get_credit_balance")[0]?.args).toEqual({ accessToken: "tok", email: null });
  });

  it("closes on Dismiss, on a click outside, and starts again from standard", async () => {
    useAppStore.setState({ creditBalance: 5 });
    renderScreen();
    await screen.findByText("Editorial Analysis");
    fireEvent.click(screen.getByRole("button", { name: "✦ Run Analysis" }));
    fireEvent.click(screen.getByRole("button", { name: /Deep Analysis/ }));
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "✦ Run Analysis" }));
    expect(screen.getByRole("button", { name: /^Standard/ }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(document.querySelector(".analysis-modal-overlay") as Element);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(fake.sent("run_analysis")).toHaveLength(0);
  });
});
