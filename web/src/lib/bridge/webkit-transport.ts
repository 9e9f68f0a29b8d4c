/*
 * Transport of the desktop window: WebKit's script message handler "ipc" with reply.
 *
 * A call posts one JSON string {"cmd": name, "args": {...}}. The reply is the envelope
 * {"ok": true, "value": v} or {"ok": false, "error": text}, given either as an object or as
 * its JSON text. A rejected reply reaches the page as an Error whose message is the raw text.
 *
 * Raw bytes ("plugin:fs|write_file") cannot ride in a JSON string as they are, so such a call
 * carries its header arguments decoded, plus the bytes in standard Base64, inside "args":
 * {"cmd": "plugin:fs|write_file", "args": {"path": "/plain/path.pdf", "data": "<Base64>"}}.
 *
 * Events: the window calls window.__QUORVEL_EVENT__(name, payload) with the payload as a
 * value (never spliced into script text).
 */
import { type EventSink, type InvokeArgs, type RawBody, type Transport, failureText, isRawBody } from "./transport";

export interface WebKitIpcHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { ipc?: WebKitIpcHandler } };
    __QUORVEL_EVENT__?: (event: string, payload: unknown) => void;
  }
}

interface Envelope {
  ok: boolean;
  value?: unknown;
  error?: unknown;
}

function isEnvelope(reply: unknown): reply is Envelope {
  return typeof reply === "object" && reply !== null && typeof (reply as Envelope).ok === "boolean";
}

function bytesToBase64(bytes: Uint8Array): string {
  let binary = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}

export function webkitMessage(cmd: string, args: InvokeArgs | RawBody): string {
  if (isRawBody(args)) {
    const plain = Object.fromEntries(
      Object.entries(args.headers).map(([name, value]) => [name, decodeURIComponent(value)]),
    );
    return JSON.stringify({ cmd, args: { ...plain, data: bytesToBase64(args.bytes) } });
  }
  return JSON.stringify({ cmd, args });
}

export class WebKitTransport implements Transport {
  private readonly m_handler: WebKitIpcHandler;
  private readonly m_target: Window;

  constructor(handler: WebKitIpcHandler, target: Window = window) {
    this.m_handler = handler;
    this.m_target = target;
  }

  async invoke(cmd: string, args: InvokeArgs | RawBody): Promise<unknown> {
    let reply: unknown;
    try {
      reply = await this.m_handler.postMessage(webkitMessage(cmd, args));
    } catch (failure) {
      throw failureText(failure);
    }
    if (typeof reply === "string") {
      try {
        reply = JSON.parse(reply) as unknown;
      } catch {
        throw `malformed reply to ${cmd}`;
      }
    }
    if (!isEnvelope(reply)) throw `malformed reply to ${cmd}`;
    if (reply.ok) return reply.value ?? null;
    throw failureText(reply.error);
  }

  connectEvents(sink: EventSink): void {
    this.m_target.__QUORVEL_EVENT__ = (event, payload) => sink(event, payload);
  }
}
