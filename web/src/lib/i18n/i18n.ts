/*
 * The translation library, set up once before the first render. Values are put into texts
 * unescaped: React renders them as text nodes, never as markup.
 */
import i18next, { type i18n } from "i18next";
import { initReactI18next } from "react-i18next";
import { loadPrefs } from "@/lib/prefs/prefs";
import { type Language, chooseLanguage, preferredLanguages } from "./languages";
import { catalogues } from "./locales";

export function createI18n(language: Language): i18n {
  const instance = i18next.createInstance();
  void instance.use(initReactI18next).init({
    resources: Object.fromEntries(
      Object.entries(catalogues).map(([code, catalogue]) => [code, { translation: catalogue }]),
    ),
    lng: language,
    fallbackLng: "en",
    supportedLngs: Object.keys(catalogues),
    ns: ["translation"],
    defaultNS: "translation",
    interpolation: { escapeValue: false },
    returnNull: false,
    initAsync: false,
    // No advertisement in the page's console.
    showSupportNotice: false,
  });
  return instance;
}

/**
 * Picks the language from the stored preference or the webview, and never stores it. The
 * document's language follows the interface language, so the system's CJK fonts draw Han
 * characters in the forms of that language (Japanese, Korean, simplified Chinese).
 */
export function setupI18n(): i18n {
  const instance = createI18n(chooseLanguage(loadPrefs().uiLanguage, preferredLanguages()));
  const follow = (code: string) => document.documentElement.setAttribute("lang", code);
  follow(instance.language);
  instance.on("languageChanged", follow);
  return instance;
}
