/*
 * The balance and the purchase of a credit pack. A checkout asks the back end for the payment
 * page of the chosen pack and opens it in the system browser; the outcome comes back later as a
 * payment link (see payment-outcome.ts). A failure shows one of three fixed messages.
 */
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { CreditCoinIcon } from "@/components/credit-coin-icon";
import { currentAccessToken } from "@/lib/auth/access-token";
import { createCheckoutSession } from "@/lib/bridge/commands";
import { openUrl } from "@/lib/bridge/plugins";
import { failureText } from "@/lib/bridge/transport";
import { useAppStore } from "@/lib/store/app-store";
import { checkoutErrorKey } from "./checkout-error";
import { DEFAULT_PACK_ID, creditPacks } from "./credit-packs";

type CheckoutStatus = "idle" | "loading" | "error";

export function CreditsCard() {
  const { t } = useTranslation();
  const balance = useAppStore((state) => state.creditBalance);
  const [selected, setSelected] = useState(DEFAULT_PACK_ID);
  const [status, setStatus] = useState<CheckoutStatus>("idle");
  // The message's key, worded at each render: it stays until the next checkout starts.
  const [messageKey, setMessageKey] = useState<string | null>(null);

  const checkout = async () => {
    setStatus("loading");
    setMessageKey(null);
    try {
      const url = await createCheckoutSession(currentAccessToken(), selected);
      setStatus("idle");
      await openUrl(url);
    } catch (failure) {
      setMessageKey(checkoutErrorKey(failureText(failure)));
      setStatus("error");
    }
  };

  return (
    <div className="card settings-credits-card">
      <div className="settings-balance-row">
        <span className="settings-balance-label">{t("settings.credits_balance")}</span>
        <span className="settings-balance">
          <CreditCoinIcon size={22} />
          <span className="settings-balance-value" data-testid="credit-balance">
            {balance ?? "—"}
          </span>
        </span>
      </div>
      <div className="settings-pack-row">
        {creditPacks.map((pack) => (
          <button
            key={pack.id}
            type="button"
            className={
              pack.id === selected ? "settings-choice settings-pack is-selected" : "settings-choice settings-pack"
            }
            aria-pressed={pack.id === selected}
            onClick={() => setSelected(pack.id)}
          >
            <span className="settings-pack-price">{pack.price}</span>
            <span className="settings-pack-credits">
              <CreditCoinIcon size={12} />
              {pack.credits}
            </span>
            <span className="settings-pack-name">{t(pack.nameKey)}</span>
          </button>
        ))}
      </div>
      {status === "error" && messageKey !== null && <p className="settings-checkout-error">{t(messageKey)}</p>}
      <button
        type="button"
        className="btn btn-primary settings-checkout"
        disabled={status === "loading"}
        onClick={() => void checkout()}
      >
        {t("settings.credits_checkout")}
      </button>
    </div>
  );
}
