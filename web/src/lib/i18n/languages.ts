/* Interface languages and the choice of one at start. */

export const LANGUAGES = ["en", "es", "fr", "de", "it", "ja", "ko", "pt", "ru", "zh"] as const;
export type Language = (typeof LANGUAGES)[number];

export function isLanguage(code: unknown): code is Language {
  return typeof code === "string" && (LANGUAGES as readonly string[]).includes(code);
}

/**
 * Matches the webview's preferred languages against ours: first an exact code anywhere in
 * the list, then the part before the first "-" of each entry in order, then English.
 */
export function matchLanguage(preferred: readonly string[]): Language {
  const exact = preferred.find(isLanguage);
  if (exact) return exact;
  for (const entry of preferred) {
    const base = entry.split("-")[0];
    if (isLanguage(base)) return base;
  }
  return "en";
}

interface LegacyNavigator {
  languages?: readonly string[];
  userLanguage?: string;
  language?: string;
}

/** The webview's languages in order: the list, then the legacy user language, then the language. */
export function preferredLanguages(nav: LegacyNavigator = navigator): string[] {
  const list: string[] = [...(nav.languages ?? [])];
  if (nav.userLanguage) list.push(nav.userLanguage);
  if (nav.language) list.push(nav.language);
  return list;
}

/** A stored language wins (another code goes through matching alone); else detection. */
export function chooseLanguage(stored: unknown, preferred: readonly string[]): Language {
  if (typeof stored === "string" && stored !== "") {
    return isLanguage(stored) ? stored : matchLanguage([stored]);
  }
  return matchLanguage(preferred);
}
