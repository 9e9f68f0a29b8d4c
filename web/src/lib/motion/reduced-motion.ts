/* The system's wish for less motion, as the page's media query. */

export const REDUCED_MOTION = "(prefers-reduced-motion: reduce)";

/** The query to read and follow, or null where the page cannot ask (no matchMedia). */
export function reducedMotionQuery(): MediaQueryList | null {
  return typeof window.matchMedia === "function" ? window.matchMedia(REDUCED_MOTION) : null;
}
