/*
 * Listens to a back-end event for as long as the calling component is mounted. The newest
 * handler is always the one called, so a re-render never re-subscribes; a reply that arrives
 * after unmounting is dropped, and a subscription that resolves late is released at once.
 */
import { useEffect } from "react";
import { useLatest } from "@/lib/hooks/use-latest";
import { type EventHandler, listen } from "./invoke";

export function useBridgeEvent<T>(event: string, handler: EventHandler<T>): void {
  const latest = useLatest(handler);

  useEffect(() => {
    let alive = true;
    const pending = listen<T>(event, (e) => {
      if (alive) latest.current(e);
    }).catch((failure: unknown) => {
      console.error(`listening to ${event} failed:`, failure);
      return () => {};
    });
    return () => {
      alive = false;
      void pending.then((unlisten) => unlisten());
    };
  }, [event, latest]);
}
