/* A few facts about the application. The version is the one the feedback form reports. */
import { Fragment } from "react";
import { useTranslation } from "react-i18next";

export const ABOUT_VERSION = "0.1.0";

export function AboutSection() {
  const { t } = useTranslation();
  const rows = [
    { key: "settings.about_version", value: ABOUT_VERSION, top: false },
    { key: "settings.about_privacy", value: t("settings.about_privacy_text"), top: true },
    { key: "settings.about_model", value: t("settings.about_model_value"), top: false },
    { key: "settings.about_built", value: t("settings.about_built_value"), top: false },
  ];
  return (
    <section className="settings-section">
      <h2 className="section-heading">{t("settings.section_about")}</h2>
      <div className="card settings-about-card">
        {rows.map((row, i) => (
          <Fragment key={row.key}>
            {i > 0 && <div className="settings-about-divider" />}
            <div className={row.top ? "settings-about-row is-top" : "settings-about-row"}>
              <span className="settings-about-key">{t(row.key)}</span>
              <span className="settings-about-value">{row.value}</span>
            </div>
          </Fragment>
        ))}
      </div>
    </section>
  );
}
