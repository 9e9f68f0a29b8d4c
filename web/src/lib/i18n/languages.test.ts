import { describe, expect, it } from "vitest";
import { chooseLanguage, matchLanguage, preferredLanguages } from "./languages";

describe("interface language", () => {
  it.each([
    [["de-DE", "en-US", "en"], "en"],
    [["de-DE", "de", "en-US", "en"], "de"],
    [["de-AT"], "de"],
    [["nl-NL"], "en"],
    [["pt-BR", "es-MX"], "pt"],
    [["zh-Hans-CN"], "zh"],
    [[], "en"],
  ])("detects %j as %s", (list, expected) => {
    expect(matchLanguage(list)).toBe(expected);
  });

  it.each([
    ["ja", ["de"], "ja"],
    ["fr-CA", ["de"], "fr"],
    ["xx", ["de"], "en"],
    [undefined, ["ko-KR"], "ko"],
    [42, ["it"], "it"],
    ["", ["es"], "es"],
  ])("stored %j with webview %j gives %s", (stored, list, expected) => {
    expect(chooseLanguage(stored, list)).toBe(expected);
  });

  it("collects the list, then the legacy user language, then the language", () => {
    expect(preferredLanguages({ languages: ["fr-FR", "fr"], userLanguage: "it", language: "fr-FR" })).toEqual([
      "fr-FR",
      "fr",
      "it",
      "fr-FR",
    ]);
    expect(preferredLanguages({})).toEqual([]);
  });
});
