/*
 * Three slowly drifting colour blobs behind everything; they take the accent colour of the palette.
 *
 * Each blob looks like a disc under a wide blur but is a radial gradient painted once (soft-disc.ts)
 * on a square large enough for the blur's reach, centred where the disc would be; only `transform`
 * moves it, so no filter runs while it drifts. Its CSS animation stays paused and is stepped along
 * by blob-clock.ts.
 */
import { type CSSProperties, useEffect, useRef } from "react";
import { stepBlobAnimations } from "./blob-clock";
import { BLUR_REACH, softDisc } from "./soft-disc";

const keyframes = `
@keyframes blob1 {
  0% { transform: translate(0px, 0px) scale(1); }
  50% { transform: translate(40px, 55px) scale(1.08); }
  100% { transform: translate(-20px, 30px) scale(0.95); }
}
@keyframes blob2 {
  0% { transform: translate(0px, 0px) scale(1); }
  50% { transform: translate(-50px, -35px) scale(1.05); }
  100% { transform: translate(25px, -55px) scale(1.1); }
}
@keyframes blob3 {
  0% { transform: translate(0px, 0px) scale(1); }
  50% { transform: translate(35px, -40px) scale(0.92); }
  100% { transform: translate(-30px, 45px) scale(1.06); }
}`;

type Inset = "top" | "left" | "bottom" | "right";

function blob(size: number, color: string, opacity: number, blur: number, animation: string, place: Partial<Record<Inset, string>>): CSSProperties {
  const { extent, gradient } = softDisc(color, opacity, size / 2, blur);
  // The painted square reaches BLUR_REACH * blur beyond the disc on every side.
  const reach = BLUR_REACH * blur;
  const style: CSSProperties = {
    width: 2 * extent,
    height: 2 * extent,
    background: gradient,
    animation: `${animation} ease-in-out infinite normal paused`,
  };
  for (const [inset, value] of Object.entries(place) as [Inset, string][]) style[inset] = `calc(${value} - ${reach}px)`;
  return style;
}

const blobs: CSSProperties[] = [
  blob(600, "var(--accent)", 0.13, 90, "blob1 28s", { top: "-15%", left: "-10%" }),
  blob(560, "#d4a853", 0.11, 100, "blob2 34s", { bottom: "-20%", right: "-10%" }),
  blob(420, "var(--accent)", 0.09, 80, "blob3 22s", { top: "20%", right: "-15%" }),
];

export function AnimatedBackground() {
  const layer = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const element = layer.current;
    if (!element) return;
    const animations = () => [...element.children].flatMap((child) => (typeof child.getAnimations === "function" ? child.getAnimations() : []));
    return stepBlobAnimations(animations);
  }, []);

  return (
    <>
      <style>{keyframes}</style>
      <div className="animated-background" ref={layer} aria-hidden="true">
        {blobs.map((style, i) => (
          <div key={i} className="animated-background-blob" style={style} />
        ))}
      </div>
    </>
  );
}
