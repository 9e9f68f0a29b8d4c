/*
 * The page's one way to the back end. A transport carries a command name with its
 * arguments and settles with the command's JSON reply, or rejects with the back end's
 * failure text exactly as it was sent ("Not authenticated", "backend error 500: ..."),
 * so screens can show or recognise it without unwrapping anything.
 *
 * Two transports exist: the desktop window's WebKit message handler, and the HTTP bridge
 * of the browser host used by end-to-end tests. Which one is used is decided once at start;
 * nothing outside lib/bridge knows which.
 */

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** A JSON argument object; optional members are present with null, never left out. */
export type InvokeArgs = { [key: string]: JsonValue };

/** Raw bytes sent as the request body, their arguments travelling as headers. */
export interface RawBody {
  bytes: Uint8Array;
  headers: Record<string, string>;
}

export type EventSink = (event: string, payload: unknown) => void;

export interface Transport {
  /** Resolves with the reply value; rejects with the failure text (a string). */
  invoke(cmd: string, args: InvokeArgs | RawBody): Promise<unknown>;
  /** Starts delivering every event the back end emits to this page. Called once. */
  connectEvents(sink: EventSink): void;
}

export function isRawBody(args: InvokeArgs | RawBody): args is RawBody {
  return (args as RawBody).bytes instanceof Uint8Array;
}

/** Turns whatever a transport failed with into the text the page passes on. */
export function failureText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  try {
    return JSON.stringify(failure) ?? String(failure);
  } catch {
    return String(failure);
  }
}
