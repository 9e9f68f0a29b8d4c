/*
 * Sign-in state of the page. States: restoring (isLoading, no user) until the start-up refresh
 * ends; then signed out (no user) or signed in. "auth-complete" signs in (or replaces the
 * tokens); a successful sign-out signs out. Tokens are held in memory only.
 */
import { type ReactNode, useCallback, useEffect, useMemo, useState } from "react";
import { authLogin, authLogout, authTryRefresh } from "@/lib/bridge/commands";
import { listen, type UnlistenFn } from "@/lib/bridge/invoke";
import type { AuthTokens } from "@/lib/bridge/records";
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

  useEffect(() => {
    let alive = true;
    const unlisteners: Promise<UnlistenFn>[] = [];

    const adoptAndLoadBalance = (tokens: Partial<AuthTokens> | null) => {
      const access = tokens?.access_token;
      const id = tokens?.id_token;
      if (typeof access !== "string" || typeof id !== "string" || access === "" || id === "") return false;
      const claims = adoptTokens(access, id);
      void useAppStore.getState().fetchCreditBalance(access, claimText(claims, "email"));
      return true;
    };

    const subscribe = (pending: Promise<UnlistenFn>) =>
      pending.catch((failure: unknown) => {
        console.error("event subscription failed:", failure);
        return () => {};
      });
    unlisteners.push(
      subscribe(
        listen<AuthTokens>("auth-complete", (e) => {
          if (alive) adoptAndLoadBalance(e.payload);
        }),
      ),
      subscribe(listen<string>("auth-error", (e) => console.error("[auth-error]", e.payload))),
    );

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
      for (const pending of unlisteners) {
        void pending.then((unlisten) => unlisten());
      }
    };
  }, [adoptTokens]);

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
