import { createRoot } from "react-dom/client";
import { App } from "@/app/app";
import { setupI18n } from "@/lib/i18n/i18n";
import { startTheme } from "@/lib/prefs/theme";
import "@/styles/fonts.css";
import "@/styles/base.css";
import "@/styles/screens.css";
import "@/styles/sign-in.css";
import "@/styles/analysis.css";

const i18n = setupI18n();
startTheme();

const root = document.getElementById("root");
if (root) createRoot(root).render(<App i18n={i18n} />);
