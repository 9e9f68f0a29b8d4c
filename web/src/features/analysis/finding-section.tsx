/*
 * A section of confirmed findings (continuity, show vs. tell, on-the-nose dialogue, dead weight,
 * POV breaks): its heading with the count, a card per finding or the empty note, then the
 * possible findings. Dead-weight findings name a scene where the others quote the text.
 */
import { useTranslation } from "react-i18next";
import { type Finding, type FindingList, text } from "./parse-analysis-cache";
import { EmptyCard, Field, SectionHeading } from "./report-parts";
import { PossibleFindings } from "./possible-findings";

export interface FindingSectionProps {
  headingKey: string;
  emptyKey: string;
  findings: FindingList;
  /** Dead-weight cards show the scene in place of the quote. */
  sceneInsteadOfQuote?: boolean;
}

function FindingCard({ finding, sceneInsteadOfQuote }: { finding: Finding; sceneInsteadOfQuote: boolean }) {
  const { t } = useTranslation();
  return (
    <div className="card analysis-finding">
      <div className="analysis-finding-chapter">{text(finding.chapter)}</div>
      {sceneInsteadOfQuote ? (
        <div className="analysis-finding-scene">{text(finding.scene)}</div>
      ) : (
        <blockquote className="analysis-finding-quote">&quot;{text(finding.quote)}&quot;</blockquote>
      )}
      <Field label={t("analysis.field_issue")}>{text(finding.issue)}</Field>
      <Field label={t("analysis.field_suggestion")}>{text(finding.suggestion)}</Field>
    </div>
  );
}

export function FindingSection({ headingKey, emptyKey, findings, sceneInsteadOfQuote = false }: FindingSectionProps) {
  const { t } = useTranslation();
  const { confirmed, possible } = findings;
  return (
    <section>
      <SectionHeading>{t(headingKey, { count: confirmed.length })}</SectionHeading>
      {confirmed.length === 0 ? (
        <EmptyCard text={t(emptyKey)} />
      ) : (
        <div className="analysis-finding-list">
          {confirmed.map((finding, i) => (
            <FindingCard key={i} finding={finding} sceneInsteadOfQuote={sceneInsteadOfQuote} />
          ))}
        </div>
      )}
      <PossibleFindings items={possible} />
    </section>
  );
}
