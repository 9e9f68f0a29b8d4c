/*
 * invoke and the event subscription: the bridge client every screen uses. The transport is
 * chosen on first use (the desktop window's message handler when present, else the HTTP
 * bridge of the origin that served the page); tests put in a fake one.
 */
import { HttpTransport, tokenFromLocation } from "./http-transport";
import type { InvokeArgs, JsonValue, RawBody, Transport } from "./transport";
import { WebKitTransport } from "./webkit-transport";

export interface BridgeEvent<T> {
  event: string;
  id: number;
  payload: T;
}

export type EventHandler<T> = (event: BridgeEvent<T>) => void;
export type UnlistenFn = () => void;

interface Registration {
  event: string;
  handler: EventHandler<unknown>;
  eventId: number | null;
}

let s_transport: Transport | null = null;
let s_eventsConnected = false;
let s_nextHandlerId = 1;
const s_registrations = new Map<number, Registration>();

function detectTransport(): Transport {
  const ipc = window.webkit?.messageHandlers?.ipc;
  if (ipc) return new WebKitTransport(ipc);
  return new HttpTransport({ baseUrl: window.location.origin, token: tokenFromLocation(window.location.search) });
}

function transport(): Transport {
  s_transport ??= detectTransport();
  return s_transport;
}

/** Replaces the transport (tests); forgets every local listener. */
export function setTransport(next: Transport | null): void {
  s_transport = next;
  s_eventsConnected = false;
  s_registrations.clear();
}

/** Sends a command; rejects with the back end's failure text, unchanged. */
export function invoke<T>(cmd: string, args: InvokeArgs | RawBody = {}): Promise<T> {
  return transport().invoke(cmd, args) as Promise<T>;
}

function deliver(event: string, payload: unknown): void {
  for (const registration of [...s_registrations.values()]) {
    if (registration.event !== event) continue;
    try {
      registration.handler({ event, id: registration.eventId ?? 0, payload });
    } catch (failure) {
      console.error(`handler of ${event} failed:`, failure);
    }
  }
}

/**
 * Subscribes to an event emitted to this page. The handler is registered here first, then
 * announced to the shell; the returned function drops it and tells the shell.
 */
export async function listen<T>(event: string, handler: EventHandler<T>): Promise<UnlistenFn> {
  const t = transport();
  if (!s_eventsConnected) {
    s_eventsConnected = true;
    t.connectEvents(deliver);
  }
  const handlerId = s_nextHandlerId++;
  const registration: Registration = { event, handler: handler as EventHandler<unknown>, eventId: null };
  s_registrations.set(handlerId, registration);
  let eventId: number;
  try {
    eventId = await invoke<number>("plugin:event|listen", {
      event,
      target: { kind: "Any" },
      handler: handlerId,
    });
  } catch (failure) {
    s_registrations.delete(handlerId);
    throw failure;
  }
  registration.eventId = eventId;
  return () => {
    if (!s_registrations.delete(handlerId)) return;
    invoke<JsonValue>("plugin:event|unlisten", { event, eventId }).catch((failure: unknown) => {
      console.error(`unlisten of ${event} failed:`, failure);
    });
  };
}
