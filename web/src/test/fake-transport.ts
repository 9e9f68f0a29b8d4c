/* A transport that records every call and answers from a script of replies per command. */
import { cleanup } from "@testing-library/react";
import { afterEach, beforeEach } from "vitest";
import { setTransport } from "@/lib/bridge/invoke";
import type { EventSink, InvokeArgs, RawBody, Transport } from "@/lib/bridge/transport";
import { initialAppData, useAppStore } from "@/lib/store/app-store";

export interface Call {
  cmd: string;
  args: InvokeArgs | RawBody;
}

export type Answer = { value: unknown } | { error: string } | ((args: InvokeArgs | RawBody) => unknown);

export class FakeTransport implements Transport {
  readonly calls: Call[] = [];
  private readonly m_answers = new Map<string, Answer>();
  private m_sink: EventSink | null = null;
  private m_nextListener = 100;

  answer(cmd: string, answer: Answer): this {
    this.m_answers.set(cmd, answer);
    return this;
  }

  invoke(cmd: string, args: InvokeArgs | RawBody): Promise<unknown> {
    this.calls.push({ cmd, args });
    if (cmd === "plugin:event|listen" && !this.m_answers.has(cmd)) return Promise.resolve(this.m_nextListener++);
    const answer = this.m_answers.get(cmd);
    if (answer === undefined) return Promise.resolve(null);
    if (typeof answer === "function") {
      try {
        return Promise.resolve(answer(args));
      } catch (failure) {
        return Promise.reject(failure as unknown);
      }
    }
    if ("error" in answer) return Promise.reject(answer.error);
    return Promise.resolve(answer.value);
  }

  connectEvents(sink: EventSink): void {
    this.m_sink = sink;
  }

  emit(event: string, payload: unknown): void {
    this.m_sink?.(event, payload);
  }

  sent(cmd: string): Call[] {
    return this.calls.filter((c) => c.cmd === cmd);
  }
}

/** Puts a fresh fake transport (and a fresh store) in place around each test of the file. */
export function installFakeTransport(): () => FakeTransport {
  let fake = new FakeTransport();
  beforeEach(() => {
    fake = new FakeTransport();
    setTransport(fake);
    useAppStore.setState(initialAppData);
  });
  afterEach(() => {
    // Unmount first, so no component of the test subscribes through a real transport.
    cleanup();
    setTransport(null);
  });
  return () => fake;
}
