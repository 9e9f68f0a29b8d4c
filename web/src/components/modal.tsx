/*
 * The one dialog frame of the page. While it is open the rest of the page is inert (no focus,
 * no clicks, hidden from assistive technology), focus starts inside it and Tab and Shift+Tab
 * go round within it; Escape and a click on the backdrop close it when `onClose` is given.
 * On closing, focus goes back to the element that had it when the dialog opened.
 *
 * Keys are heard on the document, so the dialog still answers them when its focused control
 * has gone (focus then falls to the body; the next render puts it back on the dialog). Only the
 * topmost of nested dialogs answers: one without `onClose` never lets Escape close its parent.
 */
import { type MouseEvent, type ReactNode, createContext, useContext, useEffect, useLayoutEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { useLatest } from "@/lib/hooks/use-latest";

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

export interface ModalProps {
  /** The id of the element that names the dialog. */
  labelledBy: string;
  /** Closes the dialog; without it Escape and the backdrop do nothing. */
  onClose?: () => void;
  /** The backdrop's class; it covers the window and centres the dialog. */
  overlayClassName: string;
  className: string;
  lang?: string;
  children: ReactNode;
}

/** The open dialogs with their nesting depth. A dialog inside another mounts before its parent does. */
const openDialogs: { box: HTMLElement; depth: number }[] = [];
const Depth = createContext(0);

/** The deepest open dialog, the later opened of equals. */
function topmost(): HTMLElement | undefined {
  let top: (typeof openDialogs)[number] | undefined;
  for (const entry of openDialogs) if (top === undefined || entry.depth >= top.depth) top = entry;
  return top?.box;
}

function focusablesIn(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE));
}

/** Makes every other child of the body inert, but for dialogs nested deeper; the returned function undoes exactly that. */
function makeOthersInert(keep: HTMLElement, depth: number): () => void {
  const changed: HTMLElement[] = [];
  const deeper = openDialogs.filter((open) => open.depth > depth).map((open) => open.box);
  for (const child of Array.from(document.body.children)) {
    if (child === keep || !(child instanceof HTMLElement) || child.inert) continue;
    if (deeper.some((box) => child.contains(box))) continue;
    child.inert = true;
    changed.push(child);
  }
  return () => changed.forEach((element) => (element.inert = false));
}

export function Modal({ labelledBy, onClose, overlayClassName, className, lang, children }: ModalProps) {
  const host = useRef<HTMLDivElement | null>(null);
  host.current ??= document.createElement("div");
  const dialog = useRef<HTMLDivElement>(null);
  const close = useLatest(onClose);
  const depth = useContext(Depth) + 1;

  useLayoutEffect(() => {
    const element = host.current;
    if (element === null) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    document.body.appendChild(element);
    const restoreOthers = makeOthersInert(element, depth);
    const box = dialog.current;
    if (box !== null) {
      openDialogs.push({ box, depth });
      const start = box.querySelector<HTMLElement>("[data-autofocus]") ?? focusablesIn(box)[0] ?? box;
      if (topmost() === box) start.focus();
    }
    return () => {
      const entry = openDialogs.findIndex((open) => open.box === box);
      if (entry >= 0) openDialogs.splice(entry, 1);
      restoreOthers();
      element.remove();
      if (opener?.isConnected) opener.focus();
    };
    // The depth is fixed for the dialog's life.
  }, [depth]);

  // A control that went away with focus on it leaves focus on the body: it comes back to the dialog.
  useLayoutEffect(() => {
    const box = dialog.current;
    if (box !== null && topmost() === box && !box.contains(document.activeElement)) box.focus();
  });

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const box = dialog.current;
      if (box === null || topmost() !== box || event.defaultPrevented) return;
      if (event.key === "Escape") {
        const onEscape = close.current;
        if (onEscape === undefined) return;
        event.preventDefault();
        onEscape();
        return;
      }
      if (event.key !== "Tab") return;
      const items = focusablesIn(box);
      const first = items[0];
      const last = items[items.length - 1];
      if (first === undefined || last === undefined) {
        event.preventDefault();
        return;
      }
      const active = document.activeElement;
      const outside = !box.contains(active);
      if (event.shiftKey && (outside || active === first || active === box)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (outside || active === last)) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, [close]);

  const onBackdrop = (event: MouseEvent) => {
    if (event.target === event.currentTarget) onClose?.();
  };

  return createPortal(
    <div className={overlayClassName} onClick={onBackdrop}>
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        tabIndex={-1}
        lang={lang}
        className={className}
      >
        <Depth.Provider value={depth}>{children}</Depth.Provider>
      </div>
    </div>,
    host.current,
  );
}
