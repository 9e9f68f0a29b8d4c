/*
 * What the page shows: nothing while the sign-in is being restored, the sign-in screen when
 * nobody is signed in, otherwise an in-memory router created anew for each signed-in session
 * (it never touches the webview's address, and no route survives a sign-out or reload).
 */
import { useMemo } from "react";
import { Navigate, type RouteObject, RouterProvider, createMemoryRouter } from "react-router";
import { SignInPage } from "@/features/sign-in/sign-in-page";
import { useAuth } from "@/lib/auth/auth-context";
import { AppLayout } from "./app-layout";

// The screens of these paths land with their own features; until then the frame shows empty.
export const SCREEN_PATHS = [
  "/library",
  "/manuscript/:id",
  "/manuscript/:id/characters",
  "/manuscript/:id/analysis",
  "/settings",
] as const;

export const routes: RouteObject[] = [
  { path: "/", element: <Navigate to="/library" replace /> },
  { element: <AppLayout />, children: SCREEN_PATHS.map((path) => ({ path, element: null })) },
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
