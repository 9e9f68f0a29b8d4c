import { act, render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "@/test/fake-transport";
import { useBridgeEvent } from "./use-bridge-event";

const fake = installFakeTransport();

function Listener({ onEvent }: { onEvent: (payload: string) => void }) {
  useBridgeEvent<string>("payment-success", (e) => onEvent(e.payload));
  return null;
}

const flush = () => act(async () => {});

describe("useBridgeEvent", () => {
  it("delivers to the newest handler and subscribes once across re-renders", async () => {
    const first = vi.fn();
    const second = vi.fn();
    const view = render(<Listener onEvent={first} />);
    await flush();
    view.rerender(<Listener onEvent={second} />);
    await flush();
    act(() => fake().emit("payment-success", "paid"));
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledWith("paid");
    expect(fake().sent("plugin:event|listen")).toHaveLength(1);
  });

  it("stops delivering and unlistens on unmount", async () => {
    const handler = vi.fn();
    const view = render(<Listener onEvent={handler} />);
    await flush();
    view.unmount();
    await flush();
    act(() => fake().emit("payment-success", null));
    expect(handler).not.toHaveBeenCalled();
    expect(fake().sent("plugin:event|unlisten")).toHaveLength(1);
  });

  it("releases a subscription that completes after unmount", async () => {
    let grant: (id: number) => void = () => {};
    fake().answer("plugin:event|listen", () => new Promise<number>((resolve) => (grant = resolve)));
    const handler = vi.fn();
    const view = render(<Listener onEvent={handler} />);
    view.unmount();
    grant(7);
    await flush();
    expect(fake().sent("plugin:event|unlisten")).toEqual([
      { cmd: "plugin:event|unlisten", args: { event: "payment-success", eventId: 7 } },
    ]);
  });
});
