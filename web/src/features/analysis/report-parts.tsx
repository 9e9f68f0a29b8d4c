/* Small pieces the result cards share: a labelled field, a section heading, an empty note. */
import type { ReactNode } from "react";

export function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="analysis-field">
      <div className="analysis-field-key">{label}</div>
      <div>{children}</div>
    </div>
  );
}

export function SectionHeading({ children }: { children: ReactNode }) {
  return <h2 className="section-heading">{children}</h2>;
}

/** A headed section of cards in as many columns as fit. */
export function CardGridSection({ heading, children }: { heading: string; children: ReactNode }) {
  return (
    <section>
      <SectionHeading>{heading}</SectionHeading>
      <div className="analysis-char-grid">{children}</div>
    </section>
  );
}

export function EmptyCard({ text }: { text: string }) {
  return <div className="card analysis-empty-card">{text}</div>;
}

/** The head of an expandable card: name, meta line and the open/closed chevron. */
export function CardHeader({ name, meta, expanded }: { name: string; meta: string; expanded: boolean }) {
  return (
    <div className="analysis-char-header">
      <div>
        <div className="analysis-char-name">{name}</div>
        <div className="analysis-char-meta">{meta}</div>
      </div>
      <span className="analysis-char-chevron" aria-hidden="true">
        {expanded ? "▲" : "▼"}
      </span>
    </div>
  );
}
