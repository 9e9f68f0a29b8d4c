/*
 * The settings screen: preferences, account and credits, feedback, about. Everything but the
 * credit balance (kept in the store) starts afresh each time the screen opens.
 */
import { useTranslation } from "react-i18next";
import { AboutSection } from "./about-section";
import { AccountSection } from "./account-section";
import { FeedbackSection } from "./feedback-section";
import { PreferencesSection } from "./preferences-section";
import { useSavedFlash } from "./saved-flash";

export function SettingsPage() {
  const { t } = useTranslation();
  const [saved, flashSaved] = useSavedFlash();
  return (
    <>
      <header className="page-header">
        <div>
          <h1 className="page-title">{t("settings.title")}</h1>
          <p className="page-subtitle">{t("settings.subtitle")}</p>
        </div>
        {saved && (
          <span className="settings-saved" role="status">
            {t("settings.saved")}
          </span>
        )}
      </header>
      <div className="page-body settings-body">
        <PreferencesSection onSaved={flashSaved} />
        <AccountSection />
        <FeedbackSection />
        <AboutSection />
      </div>
    </>
  );
}
