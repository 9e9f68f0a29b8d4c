/*
 * The outcome of a checkout, reported by the payment links while the screen is open. A success
 * also starts a balance poll, which then runs on its own: it outlives the screen, and every
 * success starts one more.
 */
import { useState } from "react";
import { currentAccessToken } from "@/lib/auth/access-token";
import { useBridgeEvent } from "@/lib/bridge/use-bridge-event";
import { useAppStore } from "@/lib/store/app-store";
import { startBalancePoll } from "./balance-poll";

export type PaymentBanner = "success" | "cancel" | null;

export function usePaymentOutcome(email: string | null): [banner: PaymentBanner, clear: () => void] {
  const [banner, setBanner] = useState<PaymentBanner>(null);

  useBridgeEvent<null>("payment-cancel", () => setBanner("cancel"));
  useBridgeEvent<null>("payment-success", () => {
    setBanner("success");
    const store = useAppStore.getState;
    const token = currentAccessToken();
    startBalancePoll({
      before: store().creditBalance,
      fetchBalance: () => store().fetchCreditBalance(token, email),
      currentBalance: () => store().creditBalance,
    });
  });

  return [banner, () => setBanner(null)];
}
