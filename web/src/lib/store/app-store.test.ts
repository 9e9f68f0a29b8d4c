import { beforeEach, describe, expect, it } from "vitest";
import type { Manuscript } from "@/lib/bridge/records";
import { type FakeTransport, installFakeTransport } from "@/test/fake-transport";
import { useAppStore } from "./app-store";

const manuscript = (id: string): Manuscript => ({
  id,
  title: id,
  author: null,
  file_path: null,
  file_format: "docx",
  word_count: 10,
  language_code: "en",
  version_hash: null,
  imported_at: null,
  last_modified_at: null,
  narrative_perspective: null,
  narrator_name: null,
});

const transport = installFakeTransport();
let fake: FakeTransport;
beforeEach(() => {
  fake = transport();
});

describe("app store", () => {
  it("merges written fields shallowly and keeps the others", () => {
    useAppStore.setState({ creditBalance: 4, error: "x" });
    useAppStore.getState().setRunningAnalysis("m1", "deep");
    const state = useAppStore.getState();
    expect(state.creditBalance).toBe(4);
    expect(state.error).toBe("x");
    expect(state.runningAnalysis).toMatchObject({ manuscriptId: "m1", type: "deep" });
    useAppStore.getState().clearError();
    expect(useAppStore.getState().creditBalance).toBe(4);
    expect(useAppStore.getState().runningAnalysis).not.toBeNull();
  });

  it("a run that ends clears the marker only while the marker still names it", () => {
    const store = useAppStore.getState;
    const first = store().setRunningAnalysis("m1", "standard");
    const second = { ...store().setRunningAnalysis("m2", "deep"), startedAt: first.startedAt + 1 };
    useAppStore.setState({ runningAnalysis: second });
    store().clearRunningAnalysis(first);
    expect(store().runningAnalysis).toEqual(second);
    store().clearRunningAnalysis({ manuscriptId: "m2", startedAt: first.startedAt });
    expect(store().runningAnalysis).toEqual(second);
    store().clearRunningAnalysis(second);
    expect(store().runningAnalysis).toBeNull();
    store().setRunningAnalysis("m3", "structural");
    store().clearRunningAnalysis();
    expect(store().runningAnalysis).toBeNull();
  });

  it("notes a cleared result only on the marker of that run", () => {
    const store = useAppStore.getState;
    const first = store().setRunningAnalysis("m1", "standard");
    expect(first.resultCleared).toBe(false);
    const second = { ...first, startedAt: first.startedAt + 1 };
    useAppStore.setState({ runningAnalysis: second });
    store().markResultCleared(first);
    expect(store().runningAnalysis).toEqual(second);
    store().markResultCleared(second);
    expect(store().runningAnalysis).toEqual({ ...second, resultCleared: true });
    store().clearRunningAnalysis();
    store().markResultCleared(second);
    expect(store().runningAnalysis).toBeNull();
  });

  it("a failed load keeps the previous list and stores the text", async () => {
    useAppStore.setState({ manuscripts: [manuscript("a")] });
    fake.answer("get_manuscripts", { error: "Not authenticated" });
    await useAppStore.getState().loadManuscripts();
    expect(useAppStore.getState()).toMatchObject({ isLoading: false, error: "Not authenticated" });
    expect(useAppStore.getState().manuscripts.map((m) => m.id)).toEqual(["a"]);
  });

  it("a cancelled dialog sends no import and leaves no error", async () => {
    fake.answer("plugin:dialog|open", { value: null });
    await expect(useAppStore.getState().importManuscript("Manuscripts")).resolves.toBeNull();
    expect(fake.sent("import_manuscript")).toHaveLength(0);
    expect(useAppStore.getState()).toMatchObject({ isImporting: false, error: null });
  });

  it("an import prepends to the list as it stands when the reply arrives", async () => {
    useAppStore.setState({ manuscripts: [manuscript("old")] });
    fake.answer("plugin:dialog|open", { value: { path: "/n.docx" } });
    fake.answer("import_manuscript", () => {
      useAppStore.setState({ manuscripts: [manuscript("old"), manuscript("loaded-meanwhile")] });
      return manuscript("new");
    });
    await useAppStore.getState().importManuscript("Manuskripte");
    expect(fake.sent("plugin:dialog|open")[0]?.args).toStrictEqual({
      options: { multiple: false, filters: [{ name: "Manuskripte", extensions: ["docx", "scrivx"] }] },
    });
    expect(fake.sent("import_manuscript")[0]?.args).toStrictEqual({ filePath: "/n.docx" });
    expect(useAppStore.getState().manuscripts.map((m) => m.id)).toEqual(["new", "old", "loaded-meanwhile"]);
  });

  it("a refused import stores the back end's text and keeps the list", async () => {
    fake.answer("plugin:dialog|open", { value: "/x.txt" });
    fake.answer("import_manuscript", { error: "Unsupported file format: /x.txt" });
    await expect(useAppStore.getState().importManuscript("Manuscripts")).resolves.toBeNull();
    expect(useAppStore.getState()).toMatchObject({
      isImporting: false,
      error: "Unsupported file format: /x.txt",
      manuscripts: [],
    });
  });

  it("a failed delete passes to the caller and changes nothing", async () => {
    useAppStore.setState({ manuscripts: [manuscript("a")] });
    fake.answer("delete_manuscript", { error: "database is locked" });
    await expect(useAppStore.getState().deleteManuscript("a")).rejects.toBe("database is locked");
    expect(useAppStore.getState().manuscripts).toHaveLength(1);
  });

  it("a failed balance read keeps the balance; a good one replaces it", async () => {
    fake.answer("get_credit_balance", { error: "backend unreachable: timeout" });
    await useAppStore.getState().fetchCreditBalance("tok", "a@b.c");
    expect(useAppStore.getState().creditBalance).toBeNull();
    expect(fake.sent("get_credit_balance")[0]?.args).toStrictEqual({ accessToken: "tok", email: "a@b.c" });
    fake.answer("get_credit_balance", { value: 7 });
    await useAppStore.getState().fetchCreditBalance("tok");
    expect(useAppStore.getState().creditBalance).toBe(7);
    expect(fake.sent("get_credit_balance")[1]?.args).toStrictEqual({ accessToken: "tok", email: null });
  });

  it("a balance answer that arrives after a newer read's answer is dropped", async () => {
    const answers: Array<(balance: number) => void> = [];
    fake.answer("get_credit_balance", () => new Promise<number>((resolve) => answers.push(resolve)));
    const older = useAppStore.getState().fetchCreditBalance("tok");
    const newer = useAppStore.getState().fetchCreditBalance("tok");
    answers[1]?.(103);
    await newer;
    answers[0]?.(100);
    await older;
    expect(useAppStore.getState().creditBalance).toBe(103);
  });

  it("sign-out forgets the user's data but keeps the running analysis", () => {
    useAppStore.setState({ manuscripts: [manuscript("a")], error: "e", creditBalance: 3 });
    useAppStore.getState().setRunningAnalysis("m", "standard");
    useAppStore.getState().resetForSignOut();
    expect(useAppStore.getState()).toMatchObject({ manuscripts: [], error: null, creditBalance: null });
    expect(useAppStore.getState().runningAnalysis?.manuscriptId).toBe("m");
  });
});
