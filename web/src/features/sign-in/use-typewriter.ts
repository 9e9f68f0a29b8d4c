/*
 * The tagline typewriter: types one character every 38 ms, rests 3.2 s, fades for 0.5 s, then
 * moves to the next language and starts over after the last. The caret blinks every 520 ms
 * only while typing.
 */
import { useEffect, useState } from "react";
import type { Tagline } from "./taglines";

export type Phase = "typing" | "resting" | "fading";

export const STEP_MS = 38;
export const REST_MS = 3200;
export const FADE_MS = 500;
export const CARET_MS = 520;

export interface Typewriter {
  index: number;
  shown: string;
  phase: Phase;
  caretVisible: boolean;
}

export function useTypewriter(taglines: readonly Tagline[]): Typewriter {
  const [index, setIndex] = useState(0);
  const [shown, setShown] = useState("");
  const [phase, setPhase] = useState<Phase>("typing");
  const [caretVisible, setCaretVisible] = useState(true);

  useEffect(() => {
    const text = taglines[index]?.text ?? "";
    setShown("");
    setPhase("typing");
    let typed = 0;
    let timer: ReturnType<typeof setTimeout>;
    const step = () => {
      typed += 1;
      setShown(text.slice(0, typed));
      if (typed < text.length) {
        timer = setTimeout(step, STEP_MS);
        return;
      }
      setPhase("resting");
      timer = setTimeout(() => {
        setPhase("fading");
        timer = setTimeout(() => setIndex((i) => (i + 1) % taglines.length), FADE_MS);
      }, REST_MS);
    };
    timer = setTimeout(step, STEP_MS);
    return () => clearTimeout(timer);
  }, [index, taglines]);

  useEffect(() => {
    if (phase !== "typing") {
      setCaretVisible(false);
      return;
    }
    setCaretVisible(true);
    const blink = setInterval(() => setCaretVisible((v) => !v), CARET_MS);
    return () => clearInterval(blink);
  }, [phase]);

  return { index, shown, phase, caretVisible };
}
