/* Who is signed in, the payment outcome, the credit balance and the purchase of credits. */
import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { currentAccessToken } from "@/lib/auth/access-token";
import { useAuth } from "@/lib/auth/auth-context";
import { claimText } from "@/lib/auth/jwt";
import { useAppStore } from "@/lib/store/app-store";
import { CreditsCard } from "./credits-card";
import { type PaymentBanner, usePaymentOutcome } from "./payment-outcome";

const BANNER_TEXT = {
  success: "settings.credits_payment_success",
  cancel: "settings.credits_payment_cancel",
} as const;

function PaymentBannerLine({ banner, onClose }: { banner: Exclude<PaymentBanner, null>; onClose(): void }) {
  const { t } = useTranslation();
  return (
    <div className={`settings-payment-banner is-${banner}`} role="status">
      <span>{t(BANNER_TEXT[banner])}</span>
      <button type="button" className="settings-banner-close" onClick={onClose}>
        ✕
      </button>
    </div>
  );
}

export function AccountSection() {
  const { t } = useTranslation();
  const { user, signOut } = useAuth();
  const name = claimText(user, "name");
  const email = claimText(user, "email");
  const [banner, clearBanner] = usePaymentOutcome(email);

  // On entry and for every new sign-in; a failure leaves the last known balance.
  useEffect(() => {
    void useAppStore.getState().fetchCreditBalance(currentAccessToken(), claimText(user, "email"));
  }, [user]);

  const onSignOut = () => {
    signOut().catch((failure: unknown) => console.error("Sign-out error:", failure));
  };

  return (
    <section className="settings-section settings-account">
      <h2 className="section-heading">{t("settings.section_account")}</h2>
      {banner !== null && <PaymentBannerLine banner={banner} onClose={clearBanner} />}
      <div className="card settings-account-card">
        <div className="settings-account-who">
          <div className="settings-account-caption">{t("settings.account_signed_in_as")}</div>
          {name !== null && <div className="settings-account-name">{name}</div>}
          {email !== null && <div className="settings-account-email">{email}</div>}
        </div>
        <button type="button" className="btn btn-secondary settings-nowrap" onClick={onSignOut}>
          {t("settings.account_sign_out")}
        </button>
      </div>
      <CreditsCard />
    </section>
  );
}
