/*
 * What the page shows: nothing while the sign-in is being restored, the sign-in screen when
 * nobody is signed in, otherwise an in-memory router created anew for each signed-in session
 * (it never touches the webview's address, and no route survives a sign-out or reload).
 */
import { useMemo } from "react";
import { Navigate, type RouteObject, RouterProvider, createMemoryRouter } from "react-router";
import { AnalysisPage } from "@/features/analysis/analysis-page";
import { CharactersPage } from "@/features/characters/characters-page";
import { LibraryPage } from "@/features/library/library-page";
import { ManuscriptPage } from "@/features/manuscript/manuscript-page";
import { SettingsPage } from "@/features/settings/settings-page";
import { SignInPage } from "@/features/sign-in/sign-in-page";
import { useAuth } from "@/lib/auth/auth-context";
import { AppLayout } from "./app-layout";

// One line per screen.
export const screenRoutes: RouteObject[] = [
  { path: "/library", element: <LibraryPage /> },
  { path: "/manuscript/:id", element: <ManuscriptPage /> },
  { path: "/manuscript/:id/characters", element: <CharactersPage /> },
  { path: "/manuscript/:id/analysis", element: <AnalysisPage /> },
  { path: "/settings", element: <SettingsPage /> },
];

export const routes: RouteObject[] = [
  { path: "/", element: <Navigate to="/library" replace /> },
  { element: <AppLayout />, children: screenRoutes },
];

function SignedInRouter() {
  const router = useMemo(() => createMemoryRouter(routes, { initialEntries: ["/library"] }), []);
  return <RouterProvider router={router} />;
}

export function AppRoutes() {
  const { user, isLoading } = useAuth();
  if (isLoading) return null;
  if (user === null) return <SignInPage />;
  return <SignedInRouter />;
}
