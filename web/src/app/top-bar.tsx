import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router";
import { useAuth } from "@/lib/auth/auth-context";

const NO_BACK_BUTTON = ["/library"];

export function TopBar() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { signOut } = useAuth();

  const onSignOut = () => {
    signOut().catch((failure: unknown) => console.error("Sign-out error:", failure));
  };

  return (
    <header className="topbar">
      <div className="topbar-left">
        {!NO_BACK_BUTTON.includes(pathname) && (
          <button
            type="button"
            className="topbar-back"
            aria-label={t("nav.back")}
            data-tooltip={t("nav.back")}
            onClick={() => void navigate(-1)}
          >
            ←
          </button>
        )}
        <button type="button" className="topbar-logo" onClick={() => void navigate("/library", { replace: false })}>
          Quorvel
        </button>
      </div>
      <nav className="topbar-nav">
        <button
          type="button"
          className={pathname === "/settings" ? "topbar-link active" : "topbar-link"}
          aria-current={pathname === "/settings" ? "page" : undefined}
          onClick={() => void navigate("/settings")}
        >
          {t("nav.settings")}
        </button>
        <button type="button" className="topbar-link" onClick={onSignOut}>
          {t("settings.account_sign_out")}
        </button>
      </nav>
    </header>
  );
}
