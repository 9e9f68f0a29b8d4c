/* Renders one screen at a path inside a memory router, with a signed-in user and a language. */
import { configure, render } from "@testing-library/react";
import type { ReactElement } from "react";
import { I18nextProvider } from "react-i18next";
import { RouterProvider, createMemoryRouter } from "react-router";
import { AuthContext, type AuthValue } from "@/lib/auth/auth-context";
import type { Claims } from "@/lib/auth/jwt";
import type { Manuscript } from "@/lib/bridge/records";
import { createI18n } from "@/lib/i18n/i18n";
import type { Language } from "@/lib/i18n/languages";

// Screens answer through promises and timers; on a busy machine a second is not always enough.
configure({ asyncUtilTimeout: 5000 });

interface Options {
  user?: Claims | null;
  language?: Language;
}

/** The screen under `pattern`, opened at `path`; any other path shows an empty page (read `router.state.location`). */
export function renderScreen(pattern: string, screen: ReactElement, path: string, options: Options = {}) {
  const i18n = createI18n(options.language ?? "en");
  const auth: AuthValue = {
    user: options.user === undefined ? { name: "Ada Lovelace" } : options.user,
    isLoading: false,
    signIn: () => Promise.resolve(),
    signOut: () => Promise.resolve(),
  };
  const router = createMemoryRouter(
    [
      { path: pattern, element: screen },
      { path: "*", element: <p data-testid="elsewhere" /> },
    ],
    { initialEntries: [path] },
  );
  const result = render(
    <I18nextProvider i18n={i18n}>
      <AuthContext.Provider value={auth}>
        <RouterProvider router={router} />
      </AuthContext.Provider>
    </I18nextProvider>,
  );
  return { ...result, router, i18n };
}

export function manuscriptRecord(fields: Partial<Manuscript> & { id: string }): Manuscript {
  return {
    title: fields.id,
    author: null,
    file_path: null,
    file_format: "docx",
    word_count: 1200,
    language_code: "en",
    version_hash: "h",
    imported_at: null,
    last_modified_at: null,
    narrative_perspective: null,
    narrator_name: null,
    ...fields,
  };
}
