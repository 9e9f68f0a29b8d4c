/*
 * Sign-in state of the page. States: restoring (isLoading, no user) until the start-up refresh
 * ends; then signed out (no user) or signed in. "auth-complete" signs in (or replaces the
 * tokens); a successful sign-out signs out. Tokens are held in memory only.
 */
import { type ReactNode, useCallback, useEffect, useMemo, useState } from "react";
import { authLogin, authLogout, authTryRefresh } from "@/lib/bridge/commands";
import type { AuthTokens } from "@/lib/bridge/records";
import { useBridgeEvent } from "@/lib/bridge/use-bridge-event";
import { useAppStore } from "@/lib/store/app-store";
import { setCurrentAccessToken } from "./access-token";
import { AuthContext, type AuthValue } from "./auth-context";
import { type Claims, claimText, decodeJwtPayload } from "./jwt";

export function AuthProvider({ children }: { children: ReactNode }) {
  const [user, setUser] = useState<Claims | null>(null);
  const [isLoading, setIsLoading] = useState(true);

  const adoptTokens = useCallback((accessToken: string, idToken: string): Claims | null => {
    const claims = decodeJwtPayload(idToken);
    setUser(claims);
    setCurrentAccessToken(accessToken);
    return claims;
  }, []);

  /** Adopts a complete token pair and asks for the balance; false when the pair is incomplete. */
  const adoptAndLoadBalance = useCallback(
    (tokens: Partial<AuthTokens> | null) => {
      const access = tokens?.access_token;
      const id = tokens?.id_token;
      if (typeof access !== "string" || typeof id !== "string" || access === "" || id === "") return false;
      const claims = adoptTokens(access, id);
      void useAppStore.getState().fetchCreditBalance(access, claimText(claims, "email"));
      return true;
    },
    [adoptTokens],
  );

  // Subscribed before the start-up refresh is sent (effects run in order).
  useBridgeEvent<AuthTokens>("auth-complete", (e) => adoptAndLoadBalance(e.payload));
  useBridgeEvent<string>("auth-error", (e) => console.error("[auth-error]", e.payload));

  useEffect(() => {
    let alive = true;
    authTryRefresh()
      .then((tokens) => {
        if (alive) adoptAndLoadBalance(tokens);
      })
      .catch(() => {
        // No stored session, or it could not be renewed: the sign-in screen shows.
      })
      .finally(() => {
        if (alive) setIsLoading(false);
      });
    return () => {
      alive = false;
    };
  }, [adoptAndLoadBalance]);

  const signIn = useCallback(async () => {
    await authLogin();
  }, []);

  const signOut = useCallback(async () => {
    await authLogout();
    setUser(null);
    setCurrentAccessToken(null);
    useAppStore.getState().resetForSignOut();
  }, []);

  const value = useMemo<AuthValue>(() => ({ user, isLoading, signIn, signOut }), [user, isLoading, signIn, signOut]);
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}
