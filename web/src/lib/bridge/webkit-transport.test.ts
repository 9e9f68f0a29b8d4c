import { describe, expect, it } from "vitest";
import { WebKitTransport, webkitMessage } from "./webkit-transport";

function transportReplying(reply: () => Promise<unknown>, posted: string[] = []) {
  return new WebKitTransport({
    postMessage: (message) => {
      posted.push(message);
      return reply();
    },
  });
}

describe("WebKit transport", () => {
  it("posts one JSON string with the command and its arguments", async () => {
    const posted: string[] = [];
    const t = transportReplying(() => Promise.resolve({ ok: true, value: [1] }), posted);
    await expect(t.invoke("get_scenes", { manuscriptId: "m", x: null })).resolves.toEqual([1]);
    expect(JSON.parse(posted[0] ?? "")).toStrictEqual({ cmd: "get_scenes", args: { manuscriptId: "m", x: null } });
  });

  it.each([
    ["an envelope object", () => Promise.resolve({ ok: false, error: "Not authenticated" })],
    ["an envelope text", () => Promise.resolve('{"ok":false,"error":"Not authenticated"}')],
    ["an Error holding the raw text", () => Promise.reject(new Error("Not authenticated"))],
  ])("rejects with the exact text from %s", async (_name, reply) => {
    await expect(transportReplying(reply).invoke("get_manuscripts", {})).rejects.toBe("Not authenticated");
  });

  it("resolves a value given as envelope text, null included", async () => {
    await expect(
      transportReplying(() => Promise.resolve('{"ok":true,"value":null}')).invoke("auth_logout", {}),
    ).resolves.toBeNull();
  });

  it("carries raw bytes as Base64 beside the plain path", () => {
    const bytes = new Uint8Array([0, 255, 10, 251, 255]);
    const message = JSON.parse(
      webkitMessage("plugin:fs|write_file", { bytes, headers: { path: "%2Fhome%2Fa%20b%2F%C3%BC.pdf" } }),
    );
    expect(message).toStrictEqual({ cmd: "plugin:fs|write_file", args: { path: "/home/a b/ü.pdf", data: "AP8K+/8=" } });
  });

  it("receives events through the window hook", () => {
    const target = {} as Window;
    const t = new WebKitTransport({ postMessage: () => Promise.resolve(null) }, target);
    const events: [string, unknown][] = [];
    t.connectEvents((e, p) => events.push([e, p]));
    target.__QUORVEL_EVENT__?.("payment-cancel", null);
    expect(events).toEqual([["payment-cancel", null]]);
  });
});
