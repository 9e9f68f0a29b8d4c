/* The icon of a colour theme, drawn on a 24 x 24 grid in the current text colour. */
import type { Theme } from "@/lib/prefs/prefs";

const RAYS: [number, number, number, number][] = [
  [12, 2, 12, 5],
  [12, 19, 12, 22],
  [2, 12, 5, 12],
  [19, 12, 22, 12],
  [4.22, 4.22, 6.34, 6.34],
  [17.66, 17.66, 19.78, 19.78],
  [19.78, 4.22, 17.66, 6.34],
  [6.34, 17.66, 4.22, 19.78],
];

export interface ThemeIconProps {
  type: Theme | string;
  size?: number;
}

export function ThemeIcon({ type, size = 22 }: ThemeIconProps) {
  const frame = { width: size, height: size, viewBox: "0 0 24 24", "aria-hidden": true } as const;
  if (type === "light") {
    return (
      <svg {...frame} fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round">
        <circle cx="12" cy="12" r="4" />
        {RAYS.map(([x1, y1, x2, y2], i) => (
          <line key={i} x1={x1} y1={y1} x2={x2} y2={y2} />
        ))}
      </svg>
    );
  }
  if (type === "dark") {
    return (
      <svg {...frame} fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round" strokeLinejoin="round">
        <path d="M21 12.79A9 9 0 1 1 11.21 3 7 7 0 0 0 21 12.79z" />
      </svg>
    );
  }
  return (
    <svg {...frame}>
      <circle cx="12" cy="12" r="10" fill="none" stroke="currentColor" strokeWidth={1.5} />
      <path d="M12 2a10 10 0 0 0 0 20V2z" fill="currentColor" />
    </svg>
  );
}
