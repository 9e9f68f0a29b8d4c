import { describe, expect, it } from "vitest";
import { setupI18n } from "./i18n";

describe("page language", () => {
  it("follows the interface language from the start and on every change", async () => {
    window.localStorage.setItem("quorvel_prefs", JSON.stringify({ uiLanguage: "zh" }));
    const i18n = setupI18n();
    expect(document.documentElement.lang).toBe("zh");
    await i18n.changeLanguage("ko");
    expect(document.documentElement.lang).toBe("ko");
  });
});
