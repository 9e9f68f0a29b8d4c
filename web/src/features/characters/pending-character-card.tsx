/* A name the extraction was unsure of: approve it, merge it into a confirmed character, or delete it. */
import { useState } from "react";
import { useTranslation } from "react-i18next";
import type { Character } from "@/lib/bridge/records";
import { useOpenerFocus } from "@/lib/hooks/use-opener-focus";
import { appearanceText } from "./appearance-text";
import { snippetsOf } from "./review-list";

interface Props {
  character: Character;
  allCharacters: Character[];
  onApprove: () => void;
  onDelete: () => void;
  onMerge: (targetId: string) => void;
}

export function PendingCharacterCard({ character, allCharacters, onApprove, onDelete, onMerge }: Props) {
  const { t } = useTranslation();
  const [merging, setMerging] = useState(false);
  const [target, setTarget] = useState("");
  // After a cancelled merge (button or Escape) the keyboard carries on from the button that opened it.
  const { opener: mergeOpener, refocusOnClose } = useOpenerFocus<HTMLButtonElement>(merging);
  const closeMerge = () => {
    refocusOnClose(true);
    setMerging(false);
  };
  const targets = allCharacters.filter((c) => c.nlp_verified && c.id !== character.id);
  const snippets = snippetsOf(character);

  return (
    <div className="cr-pending-card card">
      <div className="cr-pending-header">
        <div className="cr-pending-name" title={character.canonical_name}>
          {character.canonical_name}
        </div>
        <div className="cr-pending-meta">
          {appearanceText(t, character, "pending")}
          {character.aliases && ` · ${t("characters.also", { aliases: character.aliases })}`}
        </div>
      </div>
      {snippets.length > 0 && (
        <div className="cr-snippets">
          {snippets.map((snippet, i) => (
            <div key={i} className="cr-snippet">
              "{snippet}"
            </div>
          ))}
        </div>
      )}
      {merging ? (
        <div
          className="cr-merge-row"
          onKeyDown={(e) => {
            if (e.key !== "Escape") return;
            e.preventDefault();
            closeMerge();
          }}
        >
          <select
            className="cr-merge-select"
            aria-label={t("characters.merge_into")}
            autoFocus
            value={target}
            onChange={(e) => setTarget(e.target.value)}
          >
            <option value="">{t("characters.merge_into")}</option>
            {targets.map((c) => (
              <option key={c.id} value={c.id}>
                {c.canonical_name}
              </option>
            ))}
          </select>
          <button
            type="button"
            className="btn btn-primary"
            data-focus-kind="merge"
            disabled={target === ""}
            onClick={() => onMerge(target)}
          >
            {t("characters.merge")}
          </button>
          <button type="button" className="btn btn-ghost" onClick={closeMerge}>
            {t("characters.cancel")}
          </button>
        </div>
      ) : (
        <div className="cr-pending-actions">
          <button type="button" className="btn btn-primary" data-focus-kind="approve" onClick={onApprove}>
            {t("characters.approve")}
          </button>
          {targets.length > 0 && (
            <button
              ref={mergeOpener}
              type="button"
              className="btn btn-ghost"
              data-focus-kind="merge"
              onClick={() => setMerging(true)}
            >
              {t("characters.merge_into")}
            </button>
          )}
          <button type="button" className="btn btn-danger" data-focus-kind="delete" onClick={onDelete}>
            {t("characters.delete")}
          </button>
        </div>
      )}
    </div>
  );
}
