/*
 * The background's clock: it shows the blobs at a new moment once a step instead of every frame.
 *
 * The blobs drift a few px a second as a faint tint, a pixel's colour by about one level of 255 a
 * second at most. Without compositing (software rendering) every new picture of the background
 * repaints the whole window, some 60 ms of CPU, so it is drawn once every four seconds: 99% of the
 * pixels then change by at most two levels a step, which nobody sees, and the window rests in
 * between. The clock advances only while the page is visible (a hidden or minimised window draws
 * nothing and the blobs resume where they were), and stands at the first key frame while the
 * system asks for reduced motion.
 */

import { reducedMotionQuery } from "@/lib/motion/reduced-motion";

export const STEP_MS = 4000;

/** Starts stepping, calling `show` with the moment to draw; the returned function stops it. */
export function runBlobClock(show: (timeMs: number) => void, stepMs = STEP_MS): () => void {
  const reduced = reducedMotionQuery();
  let elapsed = 0;
  let last = 0;
  let timer: ReturnType<typeof setInterval> | undefined;

  const advance = () => {
    const now = performance.now();
    elapsed += now - last;
    last = now;
  };
  const step = () => {
    advance();
    show(elapsed);
  };
  const update = () => {
    const moving = !document.hidden && !reduced?.matches;
    if (moving && timer === undefined) {
      last = performance.now();
      show(elapsed);
      timer = setInterval(step, stepMs);
    } else if (!moving && timer !== undefined) {
      advance();
      clearInterval(timer);
      timer = undefined;
    }
    if (reduced?.matches) show(0);
  };

  document.addEventListener("visibilitychange", update);
  reduced?.addEventListener("change", update);
  update();
  return () => {
    clearInterval(timer);
    document.removeEventListener("visibilitychange", update);
    reduced?.removeEventListener("change", update);
  };
}
