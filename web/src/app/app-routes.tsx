/*
 * What the page shows: nothing while the sign-in is being restored, the sign-in screen when
 * nobody is signed in, otherwise an in-memory router created anew for each signed-in session
 * (it never touches the webview's address, and no route survives a sign-out or reload).
 */
import { useMemo } from "react";
import { Navigate, type RouteObject, RouterProvider, createMemoryRouter } from "react-router";
import { AnalysisPage } from "@/features/analysis/analysis-page";
import { SettingsPage } from "@/features/settings/settings-page";
import { SignInPage } from "@/features/sign-in/sign-in-page";
import { useAuth } from "@/lib/auth/auth-context";
import { AppLayout } from "./app-layout";

// One line per screen; a path whose screen has not landed yet shows the empty frame.
export const routes: RouteObject[] = [
  { path: "/", element: <Navigate to="/library" replace /> },
  {
    element: <AppLayout />,
    children: [
      { path: "/library", element: null },
      { path: "/manuscript/:id", element: null },
      { path: "/manuscript/:id/characters", element: null },
      { path: "/manuscript/:id/analysis", element: <AnalysisPage /> },
      { path: "/settings", element: <SettingsPage /> },
    ],
  },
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
