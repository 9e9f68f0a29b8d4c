/*
 * Where the background's three blobs are at a moment: each a soft disc (soft-disc.ts) placed
 * against the window's edges, drifting and breathing through three key frames with the CSS
 * `ease-in-out` timing on each half, and starting over after the last key frame.
 */
import { BLUR_REACH, type GradientStop, softDisc } from "./soft-disc";

/** `translate(x px, y px) scale(scale)` of a key frame. */
export interface KeyFrame {
  x: number;
  y: number;
  scale: number;
}

type Inset = "top" | "left" | "bottom" | "right";

export interface Blob {
  /** A CSS colour or custom property (`--accent`) of the palette. */
  color: string;
  durationMs: number;
  /** The disc's edge insets as shares of the window (the top and bottom of its height). */
  place: Partial<Record<Inset, number>>;
  /** At 0%, 50% and 100% of the duration. */
  frames: readonly [KeyFrame, KeyFrame, KeyFrame];
  /** The gradient's radius: the disc's plus the blur's reach beyond it. */
  extent: number;
  /** How far the gradient reaches beyond the disc's edge. */
  reach: number;
  stops: GradientStop[];
}

function blob(
  size: number,
  color: string,
  opacity: number,
  blur: number,
  durationMs: number,
  place: Blob["place"],
  frames: Blob["frames"],
): Blob {
  const { extent, stops } = softDisc(opacity, size / 2, blur);
  return { color, durationMs, place, frames, extent, reach: BLUR_REACH * blur, stops };
}

const still: KeyFrame = { x: 0, y: 0, scale: 1 };

export const BLOBS: readonly Blob[] = [
  blob(600, "--accent", 0.13, 90, 28_000, { top: -0.15, left: -0.1 }, [
    still,
    { x: 40, y: 55, scale: 1.08 },
    { x: -20, y: 30, scale: 0.95 },
  ]),
  blob(560, "#d4a853", 0.11, 100, 34_000, { bottom: -0.2, right: -0.1 }, [
    still,
    { x: -50, y: -35, scale: 1.05 },
    { x: 25, y: -55, scale: 1.1 },
  ]),
  blob(420, "--accent", 0.09, 80, 22_000, { top: 0.2, right: -0.15 }, [
    still,
    { x: 35, y: -40, scale: 0.92 },
    { x: -30, y: 45, scale: 1.06 },
  ]),
];

/** CSS `ease-in-out`, cubic-bezier(0.42, 0, 0.58, 1), at progress `x` from 0 to 1. */
export function easeInOut(x: number): number {
  const curve = (t: number, p1: number, p2: number) =>
    3 * (1 - t) * (1 - t) * t * p1 + 3 * (1 - t) * t * t * p2 + t * t * t;
  let low = 0;
  let high = 1;
  for (let i = 0; i < 40; i++) {
    const mid = (low + high) / 2;
    if (curve(mid, 0.42, 0.58) < x) low = mid;
    else high = mid;
  }
  return curve((low + high) / 2, 0, 1);
}

/** The blob's key-frame transform `timeMs` after the start. */
export function blobPose(blob: Blob, timeMs: number): KeyFrame {
  const progress = (((timeMs % blob.durationMs) + blob.durationMs) % blob.durationMs) / blob.durationMs;
  const second = progress >= 0.5;
  const [from, to] = second ? [blob.frames[1], blob.frames[2]] : [blob.frames[0], blob.frames[1]];
  const eased = easeInOut((progress - (second ? 0.5 : 0)) * 2);
  const between = (a: number, b: number) => a + (b - a) * eased;
  return { x: between(from.x, to.x), y: between(from.y, to.y), scale: between(from.scale, to.scale) };
}

export interface Circle {
  x: number;
  y: number;
  radius: number;
}

/** The blob's gradient circle in a window of `width` x `height` CSS pixels. */
export function blobCircle(blob: Blob, timeMs: number, width: number, height: number): Circle {
  const { place, extent, reach } = blob;
  // The gradient's square sits `reach` further out than the disc's insets on every side.
  const left =
    place.left !== undefined ? place.left * width - reach : width - (place.right ?? 0) * width + reach - 2 * extent;
  const top =
    place.top !== undefined ? place.top * height - reach : height - (place.bottom ?? 0) * height + reach - 2 * extent;
  const pose = blobPose(blob, timeMs);
  return { x: left + extent + pose.x, y: top + extent + pose.y, radius: extent * pose.scale };
}
