/*
 * The page's two preferences, kept in local storage under the only key the page uses.
 * Stored text is outside input: anything that is not a JSON object reads as no preferences,
 * and members the page does not know are kept when it saves.
 */

export const PREFS_KEY = "quorvel_prefs";

export type Theme = "light" | "dark" | "system";

export interface Prefs {
  theme?: unknown;
  uiLanguage?: unknown;
  [member: string]: unknown;
}

/** The stored object; throws when storage is unreadable or the text is not a JSON object. */
export function readPrefsStrict(storage: Storage = window.localStorage): Prefs {
  const text = storage.getItem(PREFS_KEY) ?? "{}";
  const parsed: unknown = JSON.parse(text);
  if (typeof parsed !== "object" || parsed === null || Array.isArray(parsed)) {
    throw new Error(`${PREFS_KEY} is not an object`);
  }
  return parsed as Prefs;
}

/** The stored object, or the empty object when it is absent or unreadable. */
export function loadPrefs(storage?: Storage): Prefs {
  try {
    // Inside the try: reaching local storage itself throws where the webview refuses it.
    return readPrefsStrict(storage ?? window.localStorage);
  } catch {
    return {};
  }
}

/** Writes the whole object; a storage failure passes to the caller. */
export function savePrefs(prefs: Prefs, storage: Storage = window.localStorage): void {
  storage.setItem(PREFS_KEY, JSON.stringify(prefs));
}

/** The stored theme, "system" when absent; a value of another kind is returned as it is. */
export function storedTheme(prefs: Prefs): unknown {
  return prefs.theme === undefined ? "system" : prefs.theme;
}
