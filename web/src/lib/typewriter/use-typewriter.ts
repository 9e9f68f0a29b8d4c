/*
 * Types texts one after another: one character per step, a rest once the text is whole, a fade,
 * then the next text from an empty line, starting over after the last. The caret blinks only
 * while typing. Every timer belongs to the calling component and stops when it unmounts.
 */
import { useEffect, useState } from "react";

export type Phase = "typing" | "resting" | "fading";

export interface TypewriterTiming {
  stepMs: number;
  restMs: number;
  fadeMs: number;
  caretMs: number;
}

export interface Typewriter {
  index: number;
  shown: string;
  phase: Phase;
  caretVisible: boolean;
}

/** `texts` must keep its identity between renders (a constant or a memoised list). */
export function useTypewriter(texts: readonly string[], timing: TypewriterTiming): Typewriter {
  const { stepMs, restMs, fadeMs, caretMs } = timing;
  const [index, setIndex] = useState(0);
  const [shown, setShown] = useState("");
  const [phase, setPhase] = useState<Phase>("typing");
  const [caretVisible, setCaretVisible] = useState(true);

  useEffect(() => {
    const text = texts.length > 0 ? (texts[index % texts.length] ?? "") : "";
    setShown("");
    setPhase("typing");
    let typed = 0;
    let timer: ReturnType<typeof setTimeout>;
    const step = () => {
      typed += 1;
      setShown(text.slice(0, typed));
      if (typed < text.length) {
        timer = setTimeout(step, stepMs);
        return;
      }
      setPhase("resting");
      timer = setTimeout(() => {
        setPhase("fading");
        timer = setTimeout(() => setIndex((i) => (i + 1) % Math.max(texts.length, 1)), fadeMs);
      }, restMs);
    };
    timer = setTimeout(step, stepMs);
    return () => clearTimeout(timer);
  }, [index, texts, stepMs, restMs, fadeMs]);

  useEffect(() => {
    if (phase !== "typing") {
      setCaretVisible(false);
      return;
    }
    setCaretVisible(true);
    const blink = setInterval(() => setCaretVisible((v) => !v), caretMs);
    return () => clearInterval(blink);
  }, [phase, caretMs]);

  return { index, shown, phase, caretVisible };
}
