/*
 * Transport of the browser host (end-to-end tests and tools), on the origin that served the page.
 *
 * - The secret comes from the page address (?token=...) and goes with every call as the header
 *   X-Quorvel-Token.
 * - A call is POST /ipc/<encodeURIComponent(cmd)> with the JSON argument object as its body.
 *   200 carries the JSON value; 400 carries the failure value, a JSON string, which becomes the
 *   rejection as it is. Anything else rejects with "HTTP <status>: <body>".
 * - Raw bytes ("plugin:fs|write_file") go as an application/octet-stream body; the call's
 *   arguments travel as headers, each under its own name: the file's path as the header
 *   "Path", URI-component encoded.
 * - Events: GET /events?token=... as server-sent events, each message's data being
 *   {"event": name, "payload": value}.
 */
import { type EventSink, type InvokeArgs, type RawBody, type Transport, failureText, isRawBody } from "./transport";

export const TOKEN_HEADER = "X-Quorvel-Token";

export interface EventSourceLike {
  onmessage: ((message: MessageEvent<string>) => void) | null;
}

export interface HttpTransportOptions {
  baseUrl: string;
  token: string;
  fetch?: typeof fetch;
  openEvents?: (url: string) => EventSourceLike;
}

export class HttpTransport implements Transport {
  private readonly m_base: string;
  private readonly m_token: string;
  private readonly m_fetch: typeof fetch;
  private readonly m_openEvents: (url: string) => EventSourceLike;

  constructor(options: HttpTransportOptions) {
    this.m_base = options.baseUrl.replace(/\/+$/, "");
    this.m_token = options.token;
    this.m_fetch = options.fetch ?? ((input, init) => fetch(input, init));
    this.m_openEvents = options.openEvents ?? ((url) => new EventSource(url));
  }

  async invoke(cmd: string, args: InvokeArgs | RawBody): Promise<unknown> {
    const headers: Record<string, string> = { [TOKEN_HEADER]: this.m_token };
    let body: BodyInit;
    if (isRawBody(args)) {
      Object.assign(headers, args.headers, { "Content-Type": "application/octet-stream" });
      body = new Blob([args.bytes as Uint8Array<ArrayBuffer>]);
    } else {
      headers["Content-Type"] = "application/json";
      body = JSON.stringify(args);
    }
    let response: Response;
    let text: string;
    try {
      response = await this.m_fetch(`${this.m_base}/ipc/${encodeURIComponent(cmd)}`, {
        method: "POST",
        headers,
        body,
      });
      text = await response.text();
    } catch (failure) {
      throw failureText(failure);
    }
    if (response.status === 200) {
      return parseJson(text, cmd);
    }
    if (response.status === 400) {
      throw failureText(parseJson(text, cmd));
    }
    throw `HTTP ${response.status}: ${text}`;
  }

  connectEvents(sink: EventSink): void {
    const source = this.m_openEvents(`${this.m_base}/events?token=${encodeURIComponent(this.m_token)}`);
    source.onmessage = (message) => {
      let parsed: unknown;
      try {
        parsed = JSON.parse(message.data) as unknown;
      } catch {
        return;
      }
      if (typeof parsed !== "object" || parsed === null) return;
      const { event, payload } = parsed as { event?: unknown; payload?: unknown };
      if (typeof event === "string") sink(event, payload ?? null);
    };
  }
}

function parseJson(text: string, cmd: string): unknown {
  if (text === "") return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    throw `malformed reply to ${cmd}`;
  }
}

/** The token from the page address, or "" when the page was opened without one. */
export function tokenFromLocation(search: string): string {
  return new URLSearchParams(search).get("token") ?? "";
}
