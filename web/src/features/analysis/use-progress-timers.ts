/*
 * Every timer of the progress view: the one-second clock that drives the story and the tip
 * typewriter (32 ms a character, 5 s rest, 0.5 s fade, caret blinking every 520 ms while
 * typing). All of them stop when the view unmounts.
 */
import { useEffect, useState } from "react";
import { type TypewriterRefs, type TypewriterTiming, useTypewriter } from "@/lib/typewriter/use-typewriter";

export const CLOCK_MS = 1000;
export const TIP_TIMING: TypewriterTiming = { stepMs: 32, restMs: 5000, fadeMs: 500, caretMs: 520 };

export interface ProgressTimers {
  elapsed: number;
  tip: TypewriterRefs;
}

/** `tips` must keep its identity for the life of the view. */
export function useProgressTimers(initialElapsed: number, tips: readonly string[]): ProgressTimers {
  const [elapsed, setElapsed] = useState(initialElapsed);
  useEffect(() => {
    const clock = setInterval(() => setElapsed((seconds) => seconds + 1), CLOCK_MS);
    return () => clearInterval(clock);
  }, []);
  const tip = useTypewriter(tips, TIP_TIMING);
  return { elapsed, tip };
}
