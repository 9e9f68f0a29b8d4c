import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { setCurrentAccessToken } from "@/lib/auth/access-token";
import { useAppStore } from "@/lib/store/app-store";
import { deferred } from "@/test/deferred";
import { type FakeTransport, installFakeTransport } from "@/test/fake-transport";
import { manuscriptRecord, renderScreen } from "@/test/render-screen";
import { LibraryPage } from "./library-page";

const transport = installFakeTransport();
let fake: FakeTransport;
beforeEach(() => {
  fake = transport();
  setCurrentAccessToken("at-7");
});

const renderLibrary = (options?: Parameters<typeof renderScreen>[3]) =>
  renderScreen("/library", <LibraryPage />, "/library", options);

const cards = () => document.querySelectorAll(".manuscript-card");

describe("library screen", () => {
  it.each([
    ["Ada Lovelace", "Ada returns!"],
    ["Ada", "Ada returns!"],
    [" Ada", "Library"],
    [undefined, "Library"],
  ])("name claim %j gives the title %j", async (name, title) => {
    vi.spyOn(Math, "random").mockReturnValue(0.3); // index 2 of 8
    fake.answer("get_manuscripts", { value: [] });
    renderLibrary({ user: name === undefined ? {} : { name } });
    expect((await screen.findByRole("heading", { level: 1 })).textContent).toBe(title);
  });

  it.each([
    [0, "No manuscripts yet"],
    [1, "1 manuscript"],
    [2, "2 manuscripts"],
  ])("%i manuscripts give the subtitle %j", async (count, subtitle) => {
    fake.answer("get_manuscripts", {
      value: Array.from({ length: count }, (_, i) => manuscriptRecord({ id: `m${i}` })),
    });
    renderLibrary();
    const shown = () => [
      document.querySelector(".page-subtitle")?.textContent,
      cards().length,
      screen.queryAllByRole("button", { name: "Import your first manuscript" }).length,
    ];
    await waitFor(() => expect(shown()).toStrictEqual([subtitle, count, count === 0 ? 1 : 0]));
  });

  it("draws the spinner, never the last visit's list or an empty library, until this visit's read is in", async () => {
    useAppStore.setState({ manuscripts: [manuscriptRecord({ id: "old", title: "Last Visit" })] });
    const read = deferred<unknown>();
    fake.answer("get_manuscripts", () => read.promise);
    // What was drawn and taken away again: removed nodes keep the text they had on screen.
    const drawn: string[] = [];
    const gone = (records: MutationRecord[]) =>
      records.flatMap((record) => [...record.removedNodes].map((node) => node.textContent ?? ""));
    const watch = new MutationObserver((records) => drawn.push(...gone(records)));
    watch.observe(document.body, { childList: true, subtree: true });
    renderLibrary();
    expect(document.querySelector(".spinner-large")).not.toBeNull();
    await act(async () => read.resolve([manuscriptRecord({ id: "new", title: "This Visit" })]));
    expect(cards()).toHaveLength(1);
    drawn.push(...gone(watch.takeRecords()));
    watch.disconnect();
    expect(drawn.some((text) => text.includes("Last Visit"))).toBe(false);
    expect(drawn.some((text) => text.includes("No manuscripts yet"))).toBe(false);
  });

  // The slices follow one another on timers: a fake clock hands them out one at a time. The
  // counts shown, from now until the whole list is on screen (or ten slices, at most).
  async function slicesShown(): Promise<number[]> {
    const shown = [cards().length];
    while (cards().length < 200 && shown.length <= 10) {
      await act(() => vi.advanceTimersToNextTimerAsync());
      shown.push(cards().length);
    }
    return shown;
  }

  it("puts a long library on screen in slices, in the store's order", async () => {
    vi.useFakeTimers();
    const many = Array.from({ length: 200 }, (_, i) => manuscriptRecord({ id: `m${i}`, title: `Book ${i}` }));
    fake.answer("get_manuscripts", { value: many });
    renderLibrary();
    await act(async () => {});
    expect(await slicesShown()).toStrictEqual([60, 180, 200]);
    const titles = [...document.querySelectorAll(".manuscript-card-title")].map((e) => e.textContent);
    expect(titles).toStrictEqual(many.map((m) => m.title));
  });

  it("starts the slices again after a fresh read, however long the read took", async () => {
    vi.useFakeTimers();
    const many = Array.from({ length: 200 }, (_, i) => manuscriptRecord({ id: `m${i}` }));
    fake.answer("get_manuscripts", { value: many });
    renderLibrary();
    await act(async () => {});
    expect((await slicesShown()).at(-1)).toBe(200);

    const reread = deferred<unknown>();
    fake.answer("get_manuscripts", () => reread.promise);
    await act(async () => void useAppStore.getState().loadManuscripts());
    expect(cards()).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(5000));
    await act(async () => reread.resolve(many));
    expect(await slicesShown()).toStrictEqual([60, 180, 200]);
  });

  it("shows pills only for present values and a translated unknown author", async () => {
    fake.answer("get_manuscripts", {
      value: [
        manuscriptRecord({
          id: "a",
          title: "Full",
          author: "Jo March",
          word_count: 123456,
          file_format: "scriv",
          language_code: "de",
        }),
        manuscriptRecord({ id: "b", title: "Bare", word_count: null, file_format: null, language_code: null }),
      ],
    });
    renderLibrary({ language: "de" });
    await waitFor(() => expect(cards()).toHaveLength(2));
    const [full, bare] = [...cards()] as HTMLElement[];
    expect([...full!.querySelectorAll(".meta-pill")].map((p) => p.textContent)).toStrictEqual([
      `${(123456).toLocaleString()} Wörter`,
      ".scriv",
      "DE",
    ]);
    expect(full!.querySelector(".manuscript-card-author")?.textContent).toBe("Jo March");
    expect(bare!.querySelectorAll(".meta-pill")).toHaveLength(0);
    expect(bare!.querySelector(".manuscript-card-author")?.textContent).toBe("Unbekannter Autor");
  });

  it("opens a manuscript once from the card or its Open button, never from Delete", async () => {
    fake.answer("get_manuscripts", { value: [manuscriptRecord({ id: "m1" })] });
    fake.answer("plugin:dialog|confirm", { value: false });
    const { router } = renderLibrary();
    await waitFor(() => expect(cards()).toHaveLength(1));
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(fake.sent("plugin:dialog|confirm")).toHaveLength(1));
    expect(router.state.location.pathname).toBe("/library");
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    await waitFor(() => expect(router.state.location.pathname).toBe("/manuscript/m1"));
    expect(router.state.historyAction).toBe("PUSH");
    await act(() => router.navigate(-1));
    expect(router.state.location.pathname).toBe("/library");
  });

  it("imports, verifies with the access token, then opens the review; both buttons wait meanwhile", async () => {
    fake.answer("get_manuscripts", { value: [] });
    fake.answer("plugin:dialog|open", { value: "/home/w/novel.docx" });
    const imported = deferred<unknown>();
    const verified = deferred<unknown>();
    fake.answer("import_manuscript", () => imported.promise);
    fake.answer("verify_pending_characters", () => verified.promise);
    const { router } = renderLibrary();
    const first = await screen.findByRole("button", { name: "Import your first manuscript" });
    fireEvent.click(first);
    await waitFor(() => expect(screen.getAllByRole("button", { name: "Importing…" })).toHaveLength(2));
    screen
      .getAllByRole("button", { name: "Importing…" })
      .forEach((b) => expect((b as HTMLButtonElement).disabled).toBe(true));

    await act(async () => imported.resolve(manuscriptRecord({ id: "new" })));
    expect(fake.sent("import_manuscript")[0]?.args).toStrictEqual({ filePath: "/home/w/novel.docx" });
    const verifying = screen.getByRole("button", { name: "Verifying characters…" });
    expect((verifying as HTMLButtonElement).disabled).toBe(true);
    expect(cards()).toHaveLength(1);
    expect(fake.sent("verify_pending_characters")[0]?.args).toStrictEqual({ manuscriptId: "new", accessToken: "at-7" });

    // The review follows the verification even when the writer has gone elsewhere meanwhile.
    await act(() => router.navigate("/settings"));
    await act(async () => verified.reject("backend unreachable: timeout"));
    expect(router.state.location.pathname).toBe("/manuscript/new/characters");
    expect(useAppStore.getState().error).toBeNull();
  });

  it("a cancelled dialog sends nothing and stays", async () => {
    fake.answer("get_manuscripts", { value: [] });
    fake.answer("plugin:dialog|open", { value: null });
    const { router } = renderLibrary();
    fireEvent.click(await screen.findByRole("button", { name: /Import$/ }));
    await waitFor(() => expect(useAppStore.getState().isImporting).toBe(false));
    expect(fake.calls.map((c) => c.cmd)).toStrictEqual(["get_manuscripts", "plugin:dialog|open"]);
    expect(router.state.location.pathname).toBe("/library");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a failed import shows the back end's text until dismissed, and the list stays", async () => {
    fake.answer("get_manuscripts", { value: [manuscriptRecord({ id: "old" })] });
    fake.answer("plugin:dialog|open", { value: "/tmp/notes.txt" });
    fake.answer("import_manuscript", { error: "Unsupported file format: /tmp/notes.txt" });
    const { router } = renderLibrary();
    await waitFor(() => expect(cards()).toHaveLength(1));
    fireEvent.click(screen.getByRole("button", { name: /Import$/ }));
    const banner = await screen.findByRole("alert");
    expect(banner.textContent).toContain("Unsupported file format: /tmp/notes.txt");
    expect(cards()).toHaveLength(1);
    expect(fake.sent("verify_pending_characters")).toHaveLength(0);
    expect(router.state.location.pathname).toBe("/library");
    fireEvent.click(within(banner).getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each([
    ["declined", { value: false }, undefined, 2, null],
    ["confirmed", { value: true }, { value: null }, 1, null],
    ["confirmed but refused", { value: true }, { error: "database is locked" }, 2, "database is locked"],
  ] as const)("delete %s", async (_name, confirm, reply, left, banner) => {
    fake.answer("get_manuscripts", { value: [manuscriptRecord({ id: "a" }), manuscriptRecord({ id: "b" })] });
    fake.answer("plugin:dialog|confirm", confirm);
    if (reply) fake.answer("delete_manuscript", reply);
    renderLibrary();
    await waitFor(() => expect(cards()).toHaveLength(2));
    const deleteButton = () => within(cards()[0] as HTMLElement).getByRole("button", { name: "Delete" });
    deleteButton().focus();
    fireEvent.click(deleteButton());
    await waitFor(() => expect(fake.sent("plugin:dialog|confirm")).toHaveLength(1));
    expect(fake.sent("plugin:dialog|confirm")[0]?.args).toStrictEqual({
      message: "Delete this manuscript? This cannot be undone.",
      title: "Delete manuscript",
      kind: "warning",
      okButtonLabel: "Delete",
      cancelButtonLabel: "Cancel",
    });
    if (reply)
      await waitFor(() => expect(fake.sent("delete_manuscript").map((c) => c.args)).toStrictEqual([{ id: "a" }]));
    if (banner) expect((await screen.findByRole("alert")).textContent).toContain(banner);
    await waitFor(() => expect(cards()).toHaveLength(left));
    await act(async () => {});
    expect(fake.sent("delete_manuscript")).toHaveLength(reply ? 1 : 0);
    expect(fake.sent("get_manuscripts")).toHaveLength(1);
    if (!banner) expect(screen.queryByRole("alert")).toBeNull();
    // The first card's Delete has focus: the same one, or the next card's once the first is gone.
    expect(document.activeElement).toBe(deleteButton());
  });

  it("asks the delete confirmation with every word, buttons included, in the interface language", async () => {
    fake.answer("get_manuscripts", { value: [manuscriptRecord({ id: "a" })] });
    fake.answer("plugin:dialog|confirm", { value: false });
    renderLibrary({ language: "de" });
    await waitFor(() => expect(cards()).toHaveLength(1));
    fireEvent.click(within(cards()[0] as HTMLElement).getByRole("button", { name: "Löschen" }));
    await waitFor(() => expect(fake.sent("plugin:dialog|confirm")).toHaveLength(1));
    expect(fake.sent("plugin:dialog|confirm")[0]?.args).toStrictEqual({
      message: "Dieses Manuskript löschen? Das kann nicht rückgängig gemacht werden.",
      title: "Manuskript löschen",
      kind: "warning",
      okButtonLabel: "Löschen",
      cancelButtonLabel: "Abbrechen",
    });
  });
});
