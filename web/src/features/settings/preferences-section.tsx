/*
 * Theme and interface language. Each choice takes effect at once (the palette, or every text
 * on the page), then the stored preferences get that one member replaced; members the page does
 * not know survive the save.
 */
import { type ChangeEvent, useState } from "react";
import { useTranslation } from "react-i18next";
import { ThemeIcon } from "@/components/theme-icon";
import { LANGUAGES, isLanguage } from "@/lib/i18n/languages";
import { type Prefs, type Theme, loadPrefs, savePrefs, storedTheme } from "@/lib/prefs/prefs";
import { applyTheme } from "@/lib/prefs/theme";

const THEMES: readonly Theme[] = ["light", "dark", "system"];

export function PreferencesSection({ onSaved }: { onSaved(): void }) {
  const { t, i18n } = useTranslation();
  const [prefs, setPrefs] = useState<Prefs>(() => loadPrefs());

  const save = (next: Prefs) => {
    setPrefs(next);
    try {
      savePrefs(next);
    } catch (failure) {
      // The choice still applies to this session; only "Saved" would be untrue.
      console.error("Saving the preferences failed:", failure);
      return;
    }
    onSaved();
  };

  const chooseTheme = (theme: Theme) => {
    applyTheme(theme);
    save({ ...prefs, theme });
  };

  const chooseLanguage = (event: ChangeEvent<HTMLSelectElement>) => {
    const code = event.target.value;
    void i18n.changeLanguage(code);
    save({ ...prefs, uiLanguage: code });
  };

  const currentTheme = storedTheme(prefs);
  // A stored code the page does not offer was matched to one at start; show that one.
  const currentLanguage = isLanguage(prefs.uiLanguage) ? prefs.uiLanguage : (i18n.language.split("-")[0] ?? "en");

  return (
    <section className="settings-section">
      <h2 className="section-heading">{t("settings.section_preferences")}</h2>
      <div className="settings-appearance">
        <div className="settings-label">{t("settings.appearance_label")}</div>
        <div className="settings-hint">{t("settings.appearance_hint")}</div>
        <div className="settings-theme-row" role="group" aria-label={t("settings.appearance_label")}>
          {THEMES.map((theme) => (
            <button
              key={theme}
              type="button"
              className={theme === currentTheme ? "settings-choice is-selected" : "settings-choice"}
              aria-pressed={theme === currentTheme}
              onClick={() => chooseTheme(theme)}
            >
              <ThemeIcon type={theme} size={22} />
              <span className="settings-theme-label">{t(`settings.appearance_${theme}`)}</span>
            </button>
          ))}
        </div>
      </div>
      <div className="settings-row">
        <div className="settings-row-label">
          <div className="settings-label" id="settings-language-label">
            {t("settings.language_label")}
          </div>
          <div className="settings-hint">{t("settings.language_hint")}</div>
        </div>
        <select
          aria-labelledby="settings-language-label"
          className="settings-select"
          value={currentLanguage}
          onChange={chooseLanguage}
        >
          {LANGUAGES.map((code) => (
            <option key={code} value={code}>
              {t(`settings.lang_${code}`)}
            </option>
          ))}
        </select>
      </div>
    </section>
  );
}
