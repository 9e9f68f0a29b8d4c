/*
 * The character review: settle the cast the import found. Pending names are approved, merged
 * into a confirmed character or deleted; characters are added by hand or removed; in a
 * first-person manuscript one confirmed character is named the narrator. Each change is one
 * command, applied to the screen's own list when it succeeds; the list is never read again.
 */
import { useRef } from "react";
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import { Breadcrumb } from "@/components/breadcrumb";
import { ErrorBanner } from "@/components/error-banner";
import { LoadingState } from "@/components/loading-state";
import { useFocusKeeper } from "@/lib/hooks/use-focus-keeper";
import { AddCharacterForm } from "./add-character-form";
import { ConfirmedCharacterRow } from "./confirmed-character-row";
import { NarratorHint } from "./narrator-hint";
import { PendingCharacterCard } from "./pending-character-card";
import { splitReview } from "./review-list";
import { useCharacterReview } from "./use-character-review";

export function CharactersPage() {
  const { id = "" } = useParams();
  const { t } = useTranslation();
  const review = useCharacterReview(id);
  const { manuscript, characters } = review;
  // A reviewed card leaves with its focused button: the keyboard carries on from the next card.
  const screenRoot = useRef<HTMLDivElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  useFocusKeeper(screenRoot, heading);

  if (review.loading) return <LoadingState />;

  const { pending, confirmed } = splitReview(characters);
  const firstPerson = manuscript?.narrative_perspective === "first_person";
  const narrator = manuscript?.narrator_name ?? null;

  return (
    <div className="screen-root" ref={screenRoot}>
      <div className="page-header">
        <div>
          <Breadcrumb
            steps={[
              { to: "/library", label: t("nav.library") },
              { to: `/manuscript/${id}`, label: manuscript?.title ?? "—" },
            ]}
          />
          <h1 className="page-title" ref={heading} tabIndex={-1}>
            {t("characters.title")}
          </h1>
        </div>
      </div>
      <div className="page-body">
        {review.error !== null && (
          <ErrorBanner text={review.error} dismissLabel={t("characters.dismiss")} onDismiss={review.dismissError} />
        )}
        <AddCharacterForm onAdd={review.add} />
        {pending.length > 0 && (
          <section className="cr-section">
            <h2 className="section-heading">{t("characters.needs_review", { count: pending.length })}</h2>
            <p className="cr-hint">{t("characters.needs_review_hint")}</p>
            <div className="cr-list">
              {pending.map((c) => (
                <PendingCharacterCard
                  key={c.id}
                  character={c}
                  allCharacters={characters}
                  onApprove={() => void review.approve(c.id)}
                  onDelete={() => void review.remove(c.id)}
                  onMerge={(targetId) => void review.merge(c.id, targetId)}
                />
              ))}
            </div>
          </section>
        )}
        {confirmed.length > 0 && (
          <section>
            <h2 className="section-heading">{t("characters.confirmed", { count: confirmed.length })}</h2>
            {firstPerson && <NarratorHint narratorName={narrator} onClear={() => void review.chooseNarrator(null)} />}
            <div className="cr-confirmed-list">
              {confirmed.map((c) => {
                const isNarrator = narrator === c.canonical_name;
                return (
                  <ConfirmedCharacterRow
                    key={c.id}
                    character={c}
                    isNarrator={isNarrator}
                    showNarratorButton={firstPerson}
                    onSetNarrator={() => void review.chooseNarrator(isNarrator ? null : c.canonical_name)}
                    onDelete={() => void review.remove(c.id)}
                  />
                );
              })}
            </div>
          </section>
        )}
        {characters.length === 0 && (
          <div className="empty-state">
            <div className="empty-state-icon">👤</div>
            <div className="empty-state-title">{t("characters.empty_title")}</div>
            <p className="empty-state-body">{t("characters.empty_body")}</p>
          </div>
        )}
      </div>
    </div>
  );
}
