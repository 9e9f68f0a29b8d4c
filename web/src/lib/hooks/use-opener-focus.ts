/*
 * A part that opens in place of its button (a form, a merge row) hands focus back to that
 * button when it closes, if asked to as it closes: the keyboard carries on from there.
 */
import { type RefObject, useLayoutEffect, useRef } from "react";

export interface OpenerFocus<T extends HTMLElement> {
  /** For the button that opens the part. */
  opener: RefObject<T | null>;
  /** Called as the part closes: whether its button takes focus once it is back. */
  refocusOnClose(refocus: boolean): void;
}

export function useOpenerFocus<T extends HTMLElement>(open: boolean): OpenerFocus<T> {
  const opener = useRef<T>(null);
  const refocus = useRef(false);
  useLayoutEffect(() => {
    if (open || !refocus.current) return;
    refocus.current = false;
    opener.current?.focus();
  }, [open]);
  return { opener, refocusOnClose: (value) => (refocus.current = value) };
}
