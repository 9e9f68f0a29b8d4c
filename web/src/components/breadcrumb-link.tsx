import type { ReactNode } from "react";
import { useNavigate } from "react-router";

/** A breadcrumb step: a link within the page's router, reachable from the keyboard. */
export function BreadcrumbLink({ to, title, children }: { to: string; title?: string; children: ReactNode }) {
  const navigate = useNavigate();
  return (
    <a
      className="breadcrumb-link"
      href="#"
      title={title}
      onClick={(e) => {
        e.preventDefault();
        void navigate(to);
      }}
    >
      {children}
    </a>
  );
}
