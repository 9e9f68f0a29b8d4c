/*
 * The one dialog frame of the page. While it is open the rest of the page is inert (no focus,
 * no clicks, hidden from assistive technology), focus starts inside it and Tab and Shift+Tab
 * go round within it; Escape and a click on the backdrop close it when `onClose` is given.
 * On closing, focus goes back to the element that had it when the dialog opened.
 */
import { type KeyboardEvent, type MouseEvent, type ReactNode, useLayoutEffect, useRef } from "react";
import { createPortal } from "react-dom";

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

function focusablesIn(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE));
}

/** Makes every other child of the body inert; the returned function undoes exactly that. */
function makeOthersInert(keep: HTMLElement): () => void {
  const changed: HTMLElement[] = [];
  for (const child of Array.from(document.body.children)) {
    if (child === keep || !(child instanceof HTMLElement) || child.inert) continue;
    child.inert = true;
    changed.push(child);
  }
  return () => changed.forEach((element) => (element.inert = false));
}

export function Modal({ labelledBy, onClose, overlayClassName, className, lang, children }: ModalProps) {
  const host = useRef<HTMLDivElement | null>(null);
  host.current ??= document.createElement("div");
  const dialog = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    const element = host.current;
    if (element === null) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    document.body.appendChild(element);
    const restoreOthers = makeOthersInert(element);
    const box = dialog.current;
    if (box !== null) {
      const start = box.querySelector<HTMLElement>("[data-autofocus]") ?? focusablesIn(box)[0] ?? box;
      start.focus();
    }
    return () => {
      restoreOthers();
      element.remove();
      if (opener?.isConnected) opener.focus();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Escape") {
      if (onClose === undefined) return;
      event.preventDefault();
      event.stopPropagation();
      onClose();
      return;
    }
    if (event.key !== "Tab" || dialog.current === null) return;
    const items = focusablesIn(dialog.current);
    const first = items[0];
    const last = items[items.length - 1];
    if (first === undefined || last === undefined) {
      event.preventDefault();
      return;
    }
    const active = document.activeElement;
    if (event.shiftKey && (active === first || active === dialog.current)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && active === last) {
      event.preventDefault();
      first.focus();
    }
  };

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
        onKeyDown={onKeyDown}
      >
        {children}
      </div>
    </div>,
    host.current,
  );
}
