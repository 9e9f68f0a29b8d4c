/* Three slowly drifting colour blobs behind everything; they take the accent colour of the palette. */
import type { CSSProperties } from "react";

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

const layer: CSSProperties = { position: "fixed", inset: 0, pointerEvents: "none", zIndex: 0 };

const blob = (size: number, color: string, opacity: number, blur: number, animation: string, place: CSSProperties): CSSProperties => ({
  position: "absolute",
  borderRadius: "50%",
  width: size,
  height: size,
  background: color,
  opacity,
  filter: `blur(${blur}px)`,
  animation: `${animation} ease-in-out infinite normal`,
  ...place,
});

const blobs: CSSProperties[] = [
  blob(600, "var(--accent)", 0.13, 90, "blob1 28s", { top: "-15%", left: "-10%" }),
  blob(560, "#d4a853", 0.11, 100, "blob2 34s", { bottom: "-20%", right: "-10%" }),
  blob(420, "var(--accent)", 0.09, 80, "blob3 22s", { top: "20%", right: "-15%" }),
];

export function AnimatedBackground() {
  return (
    <>
      <style>{keyframes}</style>
      <div className="animated-background" style={layer} aria-hidden="true">
        {blobs.map((style, i) => (
          <div key={i} style={style} />
        ))}
      </div>
    </>
  );
}
