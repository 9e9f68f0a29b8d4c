/*
 * A ref that holds the value of the latest render, for timers, listeners and reads that must use
 * the newest handler or text without being set up again when it changes. It is updated before
 * any effect of the render runs.
 */
import { type RefObject, useLayoutEffect, useRef } from "react";

export function useLatest<T>(value: T): RefObject<T> {
  const latest = useRef(value);
  useLayoutEffect(() => {
    latest.current = value;
  });
  return latest;
}
