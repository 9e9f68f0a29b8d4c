import type { i18n } from "i18next";
import { I18nextProvider } from "react-i18next";
import { AuthProvider } from "@/lib/auth/auth-provider";
import { AnimatedBackground } from "./animated-background";
import { AppRoutes } from "./app-routes";

export function App({ i18n }: { i18n: i18n }) {
  return (
    <I18nextProvider i18n={i18n}>
      <AuthProvider>
        <AnimatedBackground />
        <AppRoutes />
      </AuthProvider>
    </I18nextProvider>
  );
}
