import { describe, expect, it, vi } from "vitest";
import { PREFS_KEY, loadPrefs, savePrefs } from "./prefs";
import { applyTheme, startTheme } from "./theme";

function mockSystemDark(initial: boolean) {
  const listeners: ((e: { matches: boolean }) => void)[] = [];
  const query = {
    matches: initial,
    addEventListener: (_: string, l: (e: { matches: boolean }) => void) => listeners.push(l),
  };
  vi.spyOn(window, "matchMedia").mockImplementation(() => query as unknown as MediaQueryList);
  return (dark: boolean) => {
    query.matches = dark;
    listeners.forEach((l) => l({ matches: dark }));
  };
}

const dark = () => document.documentElement.getAttribute("data-theme") === "dark";

describe("loadPrefs with broken stored values", () => {
  it.each([
    ["absent", null, {}],
    ["not JSON", "{theme:", {}],
    ["JSON null", "null", {}],
    ["a number", "5", {}],
    ["a list", '["dark"]', {}],
    ["an object", '{"theme":"dark","x":1}', { theme: "dark", x: 1 }],
  ])("%s", (_name, text, expected) => {
    if (text !== null) window.localStorage.setItem(PREFS_KEY, text);
    expect(loadPrefs()).toStrictEqual(expected);
  });

  it("unreadable storage gives the empty object", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("SecurityError");
    });
    expect(loadPrefs()).toStrictEqual({});
  });

  it("storage that cannot be reached gives the empty object, and start-up goes on", () => {
    const refused = vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("The operation is insecure.", "SecurityError");
    });
    mockSystemDark(true);
    try {
      expect(loadPrefs()).toStrictEqual({});
      expect(() => startTheme()).not.toThrow();
      expect(document.documentElement.hasAttribute("data-theme")).toBe(false);
    } finally {
      refused.mockRestore();
    }
  });

  it("a save keeps members the page does not know", () => {
    window.localStorage.setItem(PREFS_KEY, '{"future":true,"theme":"light"}');
    savePrefs({ ...loadPrefs(), uiLanguage: "ja" });
    expect(JSON.parse(window.localStorage.getItem(PREFS_KEY) ?? "")).toStrictEqual({
      future: true,
      theme: "light",
      uiLanguage: "ja",
    });
  });
});

describe("theme", () => {
  it.each([
    ["nothing stored, dark system", null, true, true],
    ["light stored, dark system", '{"theme":"light"}', true, false],
    ["dark stored, light system", '{"theme":"dark"}', false, true],
    ["not JSON, dark system", "oops", true, false],
    ["unknown theme, dark system", '{"theme":7}', true, false],
  ])("start-up: %s", (_name, stored, systemDark, expected) => {
    if (stored !== null) window.localStorage.setItem(PREFS_KEY, stored);
    mockSystemDark(systemDark);
    startTheme();
    expect(dark()).toBe(expected);
  });

  it("follows the system only while the stored theme is system", () => {
    const setSystem = mockSystemDark(false);
    startTheme();
    setSystem(true);
    expect(dark()).toBe(true);
    window.localStorage.setItem(PREFS_KEY, '{"theme":"light"}');
    setSystem(false);
    expect(dark()).toBe(true);
    window.localStorage.setItem(PREFS_KEY, "broken");
    setSystem(false);
    expect(dark()).toBe(true);
    window.localStorage.setItem(PREFS_KEY, "{}");
    setSystem(false);
    expect(dark()).toBe(false);
  });

  it.each([
    ["dark", false, true],
    ["light", true, false],
    ["system", true, true],
    ["system", false, false],
    ["sepia", true, false],
  ])("applyTheme(%s) with system dark %s", (theme, systemDark, expected) => {
    mockSystemDark(systemDark);
    document.documentElement.setAttribute("data-theme", "dark");
    applyTheme(theme);
    expect(dark()).toBe(expected);
  });
});
