import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { FakeTransport } from "@/test/fake-transport";
import * as c from "./commands";
import { invoke, listen, setTransport } from "./invoke";
import * as p from "./plugins";

let fake: FakeTransport;
beforeEach(() => {
  fake = new FakeTransport();
  setTransport(fake);
});
afterEach(() => setTransport(null));

describe("commands send their exact argument objects", () => {
  const cases: [string, () => Promise<unknown>, string, unknown][] = [
    ["no arguments", () => c.getManuscripts(), "get_manuscripts", {}],
    ["id", () => c.getManuscript("m1"), "get_manuscript", { id: "m1" }],
    ["delete", () => c.deleteManuscriptCommand("m1"), "delete_manuscript", { id: "m1" }],
    [
      "null author",
      () => c.updateManuscript("m1", "T", null),
      "update_manuscript",
      { manuscriptId: "m1", title: "T", author: null },
    ],
    ["scenes", () => c.getScenes("m1"), "get_scenes", { manuscriptId: "m1" }],
    ["characters", () => c.getCharacters("m1"), "get_characters", { manuscriptId: "m1" }],
    ["links", () => c.getSceneCharacters("m1"), "get_scene_characters", { manuscriptId: "m1" }],
    [
      "cache without type",
      () => c.getAnalysisCache("m1", "h"),
      "get_analysis_cache",
      { manuscriptId: "m1", versionHash: "h", analysisType: null },
    ],
    [
      "cache with type",
      () => c.getAnalysisCache("m1", "h", "deep"),
      "get_analysis_cache",
      { manuscriptId: "m1", versionHash: "h", analysisType: "deep" },
    ],
    ["import", () => c.importManuscriptCommand("/a/b.docx"), "import_manuscript", { filePath: "/a/b.docx" }],
    [
      "delete cache",
      () => c.deleteAnalysisCacheByType("m1", "deep"),
      "delete_analysis_cache_by_type",
      { manuscriptId: "m1", analysisType: "deep" },
    ],
    [
      "run defaults",
      () => c.runAnalysis("m1"),
      "run_analysis",
      { manuscriptId: "m1", accessToken: null, analysisType: "standard" },
    ],
    [
      "run given",
      () => c.runAnalysis("m1", "tok", "structural"),
      "run_analysis",
      { manuscriptId: "m1", accessToken: "tok", analysisType: "structural" },
    ],
    [
      "verify",
      () => c.verifyPendingCharacters("m1"),
      "verify_pending_characters",
      { manuscriptId: "m1", accessToken: null },
    ],
    [
      "add character",
      () => c.addCharacter("m1", "Ana", null),
      "add_character",
      { manuscriptId: "m1", name: "Ana", aliases: null },
    ],
    ["delete character", () => c.deleteCharacter("c1"), "delete_character", { characterId: "c1" }],
    ["approve", () => c.approveCharacter("c1"), "approve_character", { characterId: "c1" }],
    ["merge", () => c.mergeCharacters("a", "b"), "merge_characters", { sourceId: "a", targetId: "b" }],
    ["clear narrator", () => c.setNarrator("m1", null), "set_narrator", { manuscriptId: "m1", narratorName: null }],
    ["balance", () => c.getCreditBalance(null), "get_credit_balance", { accessToken: null, email: null }],
    ["refresh", () => c.authTryRefresh(), "auth_try_refresh", {}],
    ["login", () => c.authLogin(), "auth_login", {}],
    ["logout", () => c.authLogout(), "auth_logout", {}],
    [
      "checkout",
      () => c.createCheckoutSession(null, "pack_3"),
      "create_checkout_session",
      { accessToken: null, packageId: "pack_3" },
    ],
    ["feedback", () => c.submitFeedback("hi"), "submit_feedback", { body: "hi", accessToken: null }],
    [
      "open dialog",
      () => p.openFileDialog([{ name: "Manuscripts", extensions: ["docx"] }]),
      "plugin:dialog|open",
      { options: { multiple: false, filters: [{ name: "Manuscripts", extensions: ["docx"] }] } },
    ],
    [
      "save dialog",
      () => p.saveFileDialog([{ name: "PDF", extensions: ["pdf"] }], "r.pdf"),
      "plugin:dialog|save",
      { options: { filters: [{ name: "PDF", extensions: ["pdf"] }], defaultPath: "r.pdf" } },
    ],
    [
      "confirm with title",
      () => p.confirmDialog("Sure?", "Delete"),
      "plugin:dialog|confirm",
      { message: "Sure?", title: "Delete" },
    ],
    ["confirm with message only", () => p.confirmDialog("Sure?"), "plugin:dialog|confirm", { message: "Sure?" }],
    [
      "confirm with title and kind",
      () => p.confirmDialog("Sure?", { title: "T", kind: "warning" }),
      "plugin:dialog|confirm",
      { message: "Sure?", title: "T", kind: "warning" },
    ],
    [
      "confirm with labels",
      () => p.confirmDialog("Sure?", { title: "T", kind: "warning", okLabel: "Yes", cancelLabel: "No" }),
      "plugin:dialog|confirm",
      { message: "Sure?", title: "T", kind: "warning", okButtonLabel: "Yes", cancelButtonLabel: "No" },
    ],
    ["remove", () => p.removeFile("/tmp/r.pdf"), "plugin:fs|remove", { path: "/tmp/r.pdf" }],
    ["open url", () => p.openUrl("https://example.com/"), "plugin:opener|open_url", { url: "https://example.com/" }],
  ];
  it.each(cases)("%s", async (_name, call, cmd, args) => {
    await call();
    expect(fake.calls).toHaveLength(1);
    expect(fake.calls[0]?.cmd).toBe(cmd);
    expect(fake.calls[0]?.args).toStrictEqual(args);
  });

  it("write_file sends the bytes with the encoded path as a header", async () => {
    const bytes = new Uint8Array([0, 1, 255]);
    await p.writeFile("/home/a b/ü.pdf", bytes);
    expect(fake.calls[0]).toStrictEqual({
      cmd: "plugin:fs|write_file",
      args: { bytes, headers: { path: "%2Fhome%2Fa%20b%2F%C3%BC.pdf" } },
    });
  });
});

describe("failures", () => {
  it.each(["Not authenticated", "insufficient_credits:0:2", 'backend error 500: {"detail":"x"}', ""])(
    "reject with the exact text %j",
    async (text) => {
      fake.answer("get_manuscripts", { error: text });
      await expect(c.getManuscripts()).rejects.toBe(text);
    },
  );
});

describe("events", () => {
  it("delivers payloads of the subscribed event only, until unlistened", async () => {
    const seen: unknown[] = [];
    const unlisten = await listen<string>("auth-error", (e) => seen.push(e.payload));
    const listenCall = fake.sent("plugin:event|listen")[0];
    expect(listenCall?.args).toStrictEqual({ event: "auth-error", target: { kind: "Any" }, handler: 1 });

    fake.emit("auth-complete", { access_token: "a" });
    fake.emit("auth-error", "state mismatch");
    expect(seen).toEqual(["state mismatch"]);

    unlisten();
    expect(fake.sent("plugin:event|unlisten")[0]?.args).toStrictEqual({ event: "auth-error", eventId: 100 });
    fake.emit("auth-error", "again");
    expect(seen).toEqual(["state mismatch"]);
  });

  it("a refused listen leaves no handler behind", async () => {
    fake.answer("plugin:event|listen", { error: "Command plugin:event|listen not allowed by ACL" });
    const seen: unknown[] = [];
    await expect(listen("payment-success", (e) => seen.push(e.payload))).rejects.toBe(
      "Command plugin:event|listen not allowed by ACL",
    );
    fake.emit("payment-success", null);
    expect(seen).toEqual([]);
  });

  it("invoke without arguments sends an empty object", async () => {
    await invoke("auth_login");
    expect(fake.calls[0]?.args).toStrictEqual({});
  });
});
