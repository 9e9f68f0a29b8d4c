import type { ReactNode } from "react";
import { useNavigate } from "react-router";

/** A breadcrumb step: a link within the page's router, reachable from the keyboard. */
export function BreadcrumbLink({ to, children }: { to: string; children: ReactNode }) {
  const navigate = useNavigate();
  return (
    <a
      className="breadcrumb-link"
      href="#"
      onClick={(e) => {
        e.preventDefault();
        void navigate(to);
      }}
    >
      {children}
    </a>
  );
}
