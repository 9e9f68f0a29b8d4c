/* A screen's breadcrumb: its steps as links, "›" between them; a step cut short shows its whole text on hover. */
import { Fragment } from "react";
import { useTranslation } from "react-i18next";
import { BreadcrumbLink } from "./breadcrumb-link";

export interface BreadcrumbStep {
  to: string;
  label: string;
}

export function Breadcrumb({ steps }: { steps: readonly BreadcrumbStep[] }) {
  const { t } = useTranslation();
  // Named, so it is told apart from the top bar's navigation.
  return (
    <nav className="breadcrumb" aria-label={t("nav.breadcrumb")}>
      {steps.map((step, i) => (
        <Fragment key={step.to}>
          {i > 0 && <span className="breadcrumb-sep">›</span>}
          <BreadcrumbLink to={step.to} title={step.label}>
            {step.label}
          </BreadcrumbLink>
        </Fragment>
      ))}
    </nav>
  );
}
