import { createContext, useContext } from "react";
import type { Claims } from "./jwt";

export interface AuthValue {
  user: Claims | null;
  isLoading: boolean;
  signIn(): Promise<void>;
  signOut(): Promise<void>;
}

const outside: AuthValue = {
  user: null,
  isLoading: true,
  signIn: () => Promise.resolve(),
  signOut: () => Promise.resolve(),
};

export const AuthContext = createContext<AuthValue>(outside);

export function useAuth(): AuthValue {
  return useContext(AuthContext);
}
