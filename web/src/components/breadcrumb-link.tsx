import type { ReactNode } from "react";
import { Link } from "react-router";

/** A breadcrumb step: a link within the page's router, reachable from the keyboard. */
export function BreadcrumbLink({ to, title, children }: { to: string; title?: string; children: ReactNode }) {
  return (
    <Link className="breadcrumb-link" to={to} title={title}>
      {children}
    </Link>
  );
}
