/*
 * Moves the background's blobs along their (paused) CSS animations once a second instead of every
 * frame.
 *
 * The blobs drift a few px a second as a faint tint: between two steps a second apart a pixel's
 * colour changes by about one level of 255 at most, so the stepped motion looks like the 60 fps one,
 * while every frame a window draws costs CPU (a great deal of it in a software-rendered
 * compositor). The clock advances only while the page is visible (a hidden or minimised window
 * draws nothing and the blobs resume where they were), and stands at the first key frame while the
 * system asks for reduced motion.
 */

export const STEP_MS = 1000;

export const REDUCED_MOTION = "(prefers-reduced-motion: reduce)";

/** Starts stepping; the returned function stops it. */
export function stepBlobAnimations(animations: () => readonly Animation[], stepMs = STEP_MS): () => void {
  const reduced = typeof window.matchMedia === "function" ? window.matchMedia(REDUCED_MOTION) : null;
  let elapsed = 0;
  let last = 0;
  let timer: ReturnType<typeof setInterval> | undefined;

  const show = (time: number) => {
    for (const animation of animations()) animation.currentTime = time;
  };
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
