/*
 * How many items of a long list to render so far. A library of thousands of manuscripts is
 * put on screen in slices, one per task, so the first cards show at once and the window
 * never stops answering while the rest are added.
 */
import { useEffect, useState } from "react";

export const FIRST_SLICE = 60;
export const NEXT_SLICE = 120;

/** `total` is 0 while nothing is shown (a fresh read under way): the next list starts again from the first slice. */
export function useRevealedCount(total: number): number {
  const [count, setCount] = useState(FIRST_SLICE);
  if (total === 0 && count !== FIRST_SLICE) setCount(FIRST_SLICE);
  useEffect(() => {
    if (count >= total) return;
    const timer = setTimeout(() => setCount((c) => c + NEXT_SLICE), 0);
    return () => clearTimeout(timer);
  }, [count, total]);
  return Math.min(count, total);
}
