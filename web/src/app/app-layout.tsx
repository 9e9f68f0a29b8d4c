import { useLayoutEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { Outlet, useLocation, useNavigate } from "react-router";
import { ErrorBoundary } from "@/components/error-boundary";
import { TopBar } from "./top-bar";

/** Shown in place of a screen that failed to render; the top bar stays usable. */
function ScreenFailed() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  return (
    <div className="empty-state" role="alert">
      <p className="empty-state-title">{t("app.screen_error")}</p>
      <button type="button" className="btn btn-outline" onClick={() => void navigate("/library")}>
        {t("manuscript.back_library")}
      </button>
    </div>
  );
}

export function AppLayout() {
  const { pathname } = useLocation();
  const main = useRef<HTMLElement>(null);
  // The screens share one scroller: each one opens at its top, not where the last one was left.
  useLayoutEffect(() => {
    if (main.current) main.current.scrollTop = 0;
  }, [pathname]);
  return (
    <div className="app-layout">
      <TopBar />
      <main ref={main} className="main-content">
        <ErrorBoundary key={pathname} fallback={() => <ScreenFailed />}>
          <Outlet />
        </ErrorBoundary>
      </main>
    </div>
  );
}
