/*
 * The typewriter (typewriter.ts) on a piece of the page: it writes the typed text, the caret's
 * `data-caret` ("on" or "off") and the box's `data-phase` straight into the elements behind the
 * returned refs, so a typed character re-renders nothing; only the move to the next text does
 * (its index, for the text's language).
 *
 * It types while the window is visible and focused, pauses where it is while it is hidden,
 * minimised or in the background, and shows the whole text still while the system asks for
 * reduced motion. Every timer belongs to the calling component and stops when it unmounts.
 */
import { type RefObject, useEffect, useRef, useState } from "react";
import { reducedMotionQuery } from "@/lib/motion/reduced-motion";
import { type Motion, type TypewriterTiming, createTypewriter } from "./typewriter";

export type { Phase, TypewriterTiming } from "./typewriter";

export interface TypewriterRefs {
  index: number;
  /** The element whose text is the typed text. */
  textRef: RefObject<HTMLSpanElement | null>;
  caretRef: RefObject<HTMLSpanElement | null>;
  boxRef: RefObject<HTMLDivElement | null>;
}

function motionNow(reduced: MediaQueryList | null): Motion {
  if (reduced?.matches) return "still";
  return document.hidden || !document.hasFocus() ? "paused" : "running";
}

/** `texts` and `timing` must keep their identity between renders (constants or memoised). */
export function useTypewriter(texts: readonly string[], timing: TypewriterTiming): TypewriterRefs {
  const [index, setIndex] = useState(0);
  const textRef = useRef<HTMLSpanElement>(null);
  const caretRef = useRef<HTMLSpanElement>(null);
  const boxRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    setIndex(0);
    const typewriter = createTypewriter(texts, timing, {
      text: (shown) => {
        if (textRef.current) textRef.current.textContent = shown;
      },
      caret: (visible) => caretRef.current?.setAttribute("data-caret", visible ? "on" : "off"),
      phase: (phase) => boxRef.current?.setAttribute("data-phase", phase),
      index: setIndex,
    });
    const reduced = reducedMotionQuery();
    const follow = () => typewriter.setMotion(motionNow(reduced));
    document.addEventListener("visibilitychange", follow);
    window.addEventListener("focus", follow);
    window.addEventListener("blur", follow);
    reduced?.addEventListener("change", follow);
    follow();
    return () => {
      typewriter.stop();
      document.removeEventListener("visibilitychange", follow);
      window.removeEventListener("focus", follow);
      window.removeEventListener("blur", follow);
      reduced?.removeEventListener("change", follow);
    };
  }, [texts, timing]);

  return { index, textRef, caretRef, boxRef };
}
