/*
 * Keeps the keyboard's place when an action removes the focused control (a reviewed card goes
 * away with its buttons): focus moves to the next control of the same kind, else to the
 * screen's heading, never to the page's body.
 *
 * Controls name their kind with `data-focus-kind` (a plain word). The hook remembers the kind and position of
 * the last control focused inside `root`; after each render of the calling component, if that
 * control is gone and focus has fallen to the body, the control now at the same position of
 * that kind (the one after the removed control) takes focus, or the heading when none is left.
 */
import { type RefObject, useEffect, useLayoutEffect, useRef } from "react";

interface Place {
  element: HTMLElement;
  kind: string | null;
  index: number;
}

function ofKind(root: HTMLElement, kind: string): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(`[data-focus-kind="${kind}"]`));
}

/** Whether focus is nowhere in particular: on the body or on no element. */
export function focusLost(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body;
}

export function useFocusKeeper(root: RefObject<HTMLElement | null>, heading: RefObject<HTMLElement | null>): void {
  const place = useRef<Place | null>(null);

  useEffect(() => {
    const element = root.current;
    if (element === null) return;
    const remember = (event: FocusEvent) => {
      if (!(event.target instanceof HTMLElement)) return;
      const target = event.target;
      const kind = target.dataset.focusKind ?? null;
      place.current = { element: target, kind, index: kind === null ? -1 : ofKind(element, kind).indexOf(target) };
    };
    element.addEventListener("focusin", remember);
    return () => element.removeEventListener("focusin", remember);
  });

  useLayoutEffect(() => {
    const last = place.current;
    const element = root.current;
    if (last === null || element === null || last.element.isConnected || !focusLost()) return;
    const next = last.kind === null ? undefined : ofKind(element, last.kind)[last.index];
    (next ?? heading.current)?.focus();
  });
}
