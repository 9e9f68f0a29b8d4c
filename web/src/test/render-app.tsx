import { render } from "@testing-library/react";
import { App } from "@/app/app";
import { createI18n } from "@/lib/i18n/i18n";
import type { Language } from "@/lib/i18n/languages";

export function renderApp(language: Language = "en") {
  const i18n = createI18n(language);
  return { i18n, ...render(<App i18n={i18n} />) };
}

/** An identity token whose payload holds the given claims (the signature is not read). */
export function idToken(claims: object): string {
  const json = new TextEncoder().encode(JSON.stringify(claims));
  const payload = btoa(String.fromCharCode(...json))
    .replace(/\+/g, "-")
    .replace(/\//g, "_")
    .replace(/=+$/, "");
  return `eyJhbGciOiJSUzI1NiJ9.${payload}.sig`;
}
