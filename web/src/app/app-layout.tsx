import { Outlet } from "react-router";
import { TopBar } from "./top-bar";

export function AppLayout() {
  return (
    <div className="app-layout">
      <TopBar />
      <main className="main-content">
        <Outlet />
      </main>
    </div>
  );
}
