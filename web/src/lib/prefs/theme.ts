/*
 * The colour theme: the document element carries data-theme="dark" while the dark palette is
 * in force and no attribute otherwise. The page document's inline script may already have set
 * it for an explicit "dark" before the first paint; start-up only ever adds it. Unreadable
 * preferences leave the palette alone, also when the system preference changes.
 */
import { readPrefsStrict, storedTheme } from "./prefs";

const DARK_QUERY = "(prefers-color-scheme: dark)";

function systemPrefersDark(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia(DARK_QUERY).matches;
}

function setDark(dark: boolean): void {
  if (dark) document.documentElement.setAttribute("data-theme", "dark");
  else document.documentElement.removeAttribute("data-theme");
}

export function applyTheme(theme: unknown): void {
  setDark(theme === "dark" || (theme === "system" && systemPrefersDark()));
}

/** Runs once before the first render; then follows the system while the stored theme is "system". */
export function startTheme(): void {
  try {
    const theme = storedTheme(readPrefsStrict());
    if (theme === "dark" || (theme === "system" && systemPrefersDark())) setDark(true);
  } catch {
    // The light palette stays.
  }
  if (typeof window.matchMedia !== "function") return;
  window.matchMedia(DARK_QUERY).addEventListener("change", (change) => {
    try {
      if (storedTheme(readPrefsStrict()) === "system") setDark(change.matches);
    } catch {
      // Left as it is.
    }
  });
}
