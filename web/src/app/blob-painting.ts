/*
 * Paints the blobs at a moment into a canvas an eighth of the window's size, which the page then
 * shows stretched over the whole window.
 *
 * The blobs are blurs of a hundred pixels, so the stretched small image (smoothed between its
 * pixels) looks the same as painting them at full size, and it stays a plain image for the page:
 * anything drawn over it (the typewriter) repaints only its own few pixels of the image.
 */
import { BLOBS, blobCircle } from "./blob-motion";

/** CSS pixels per canvas pixel. */
export const SHRINK = 8;

/** "#rrggbb" as its red, green and blue; other forms are not used by the palette. */
export function hexRgb(hex: string): [number, number, number] | null {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex.trim());
  return match ? [parseInt(match[1] ?? "", 16), parseInt(match[2] ?? "", 16), parseInt(match[3] ?? "", 16)] : null;
}

/** The blob's colour, a custom property read from the document's root. */
function colorOf(name: string, root: Element): [number, number, number] {
  const value = name.startsWith("--") ? getComputedStyle(root).getPropertyValue(name) : name;
  return hexRgb(value) ?? [0, 0, 0];
}

/** Sizes the canvas for a window of `width` x `height` CSS pixels and paints the blobs `timeMs` in. */
export function paintBlobs(canvas: HTMLCanvasElement, width: number, height: number, timeMs: number): void {
  const columns = Math.max(1, Math.ceil(width / SHRINK));
  const rows = Math.max(1, Math.ceil(height / SHRINK));
  if (canvas.width !== columns) canvas.width = columns;
  if (canvas.height !== rows) canvas.height = rows;
  const context = canvas.getContext("2d");
  if (!context) return;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, columns, rows);
  context.setTransform(columns / width, 0, 0, rows / height, 0, 0);
  for (const blob of BLOBS) {
    const [red, green, blue] = colorOf(blob.color, document.documentElement);
    const { x, y, radius } = blobCircle(blob, timeMs, width, height);
    const gradient = context.createRadialGradient(x, y, 0, x, y, radius);
    for (const { offset, alpha } of blob.stops)
      gradient.addColorStop(offset, `rgba(${red}, ${green}, ${blue}, ${alpha})`);
    context.fillStyle = gradient;
    context.fillRect(x - radius, y - radius, 2 * radius, 2 * radius);
  }
}
