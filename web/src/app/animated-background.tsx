/*
 * Three slowly drifting colour blobs behind everything; two take the accent colour of the palette.
 *
 * They are painted into one small canvas (blob-painting.ts) that the page stretches over the window,
 * repainted only when blob-clock.ts moves them on, the window changes size or the theme changes: in
 * between, the window has nothing to redraw.
 */
import { useEffect, useRef } from "react";
import { runBlobClock } from "./blob-clock";
import { paintBlobs } from "./blob-painting";

export function AnimatedBackground() {
  const canvasRef = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return;
    let shownMs = 0;
    const paint = () => paintBlobs(canvas, window.innerWidth, window.innerHeight, shownMs);
    const stop = runBlobClock((timeMs) => {
      shownMs = timeMs;
      paint();
    });
    // The accent colour follows the theme, which is set on the root element.
    const theme = new MutationObserver(paint);
    theme.observe(document.documentElement, { attributes: true, attributeFilter: ["data-theme"] });
    window.addEventListener("resize", paint);
    return () => {
      stop();
      theme.disconnect();
      window.removeEventListener("resize", paint);
    };
  }, []);

  return <canvas className="animated-background" ref={canvasRef} aria-hidden="true" />;
}
