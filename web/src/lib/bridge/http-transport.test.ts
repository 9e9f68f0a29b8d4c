// @vitest-environment node
import { type IncomingHttpHeaders, createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { type EventSourceLike, HttpTransport, tokenFromLocation } from "./http-transport";

interface Seen {
  method: string;
  url: string;
  headers: IncomingHttpHeaders;
  body: Buffer;
}

// A small stand-in for the browser host: answers by the command in the path.
let server: Server;
let base = "";
let seen: Seen[] = [];
const replies = new Map<string, [number, string]>();

beforeAll(async () => {
  server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on("data", (c: Buffer) => chunks.push(c));
    req.on("end", () => {
      seen.push({ method: req.method ?? "", url: req.url ?? "", headers: req.headers, body: Buffer.concat(chunks) });
      const [status, body] = replies.get(req.url ?? "") ?? [200, "null"];
      res.writeHead(status, { "Content-Type": "application/json" });
      res.end(body);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}/`;
});
afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));
beforeEach(() => {
  seen = [];
  replies.clear();
});

const transport = () => new HttpTransport({ baseUrl: base, token: "s3cret" });

describe("HTTP transport", () => {
  it("posts the JSON arguments to the encoded command path with the token", async () => {
    replies.set("/ipc/plugin%3Adialog%7Copen", [200, '"/home/me/novel.docx"']);
    await expect(transport().invoke("plugin:dialog|open", { options: { multiple: false } })).resolves.toBe(
      "/home/me/novel.docx",
    );
    const [request] = seen;
    expect(request?.method).toBe("POST");
    expect(request?.headers["x-quorvel-token"]).toBe("s3cret");
    expect(request?.headers["content-type"]).toBe("application/json");
    expect(JSON.parse(request?.body.toString() ?? "")).toStrictEqual({ options: { multiple: false } });
  });

  it.each([
    ["a plain failure", '"Not authenticated"', "Not authenticated"],
    [
      "a body with quotes and non-ASCII",
      JSON.stringify('backend error 502: {"x":"é"}'),
      'backend error 502: {"x":"é"}',
    ],
  ])("400 rejects with the failure value as it is: %s", async (_name, body, text) => {
    replies.set("/ipc/get_manuscripts", [400, body]);
    await expect(transport().invoke("get_manuscripts", {})).rejects.toBe(text);
  });

  it("another status rejects with the status and body", async () => {
    replies.set("/ipc/get_manuscripts", [403, "forbidden"]);
    await expect(transport().invoke("get_manuscripts", {})).rejects.toBe("HTTP 403: forbidden");
  });

  it("sends raw bytes as an octet stream with the arguments as headers", async () => {
    const bytes = new Uint8Array([37, 80, 68, 70, 0, 255]);
    await transport().invoke("plugin:fs|write_file", { bytes, headers: { path: encodeURIComponent("/tmp/a b.pdf") } });
    const [request] = seen;
    expect(request?.url).toBe("/ipc/plugin%3Afs%7Cwrite_file");
    expect(request?.headers["content-type"]).toBe("application/octet-stream");
    expect(request?.headers["path"]).toBe("%2Ftmp%2Fa%20b.pdf");
    expect([...(request?.body ?? [])]).toEqual([...bytes]);
  });

  it("a connection failure rejects with a text", async () => {
    const dead = new HttpTransport({ baseUrl: "http://127.0.0.1:1", token: "t" });
    await expect(dead.invoke("get_manuscripts", {})).rejects.toEqual(expect.any(String));
  });

  it("reads events from the stream and skips malformed messages", () => {
    let opened = "";
    const source: EventSourceLike = { onmessage: null };
    const t = new HttpTransport({
      baseUrl: base,
      token: "a&b",
      openEvents: (url) => {
        opened = url;
        return source;
      },
    });
    const events: [string, unknown][] = [];
    t.connectEvents((event, payload) => events.push([event, payload]));
    expect(opened).toBe(`${base.replace(/\/$/, "")}/events?token=a%26b`);
    const send = (data: string) => source.onmessage?.({ data } as MessageEvent<string>);
    send('{"event":"auth-complete","payload":{"access_token":"a","id_token":"b"}}');
    send("not json");
    send('{"event":"payment-success","payload":null}');
    expect(events).toEqual([
      ["auth-complete", { access_token: "a", id_token: "b" }],
      ["payment-success", null],
    ]);
  });

  it("takes the token from the page address", () => {
    expect(tokenFromLocation("?token=abc%2Bd")).toBe("abc+d");
    expect(tokenFromLocation("")).toBe("");
  });
});
