/* A name the extraction was unsure of: approve it, merge it into a confirmed character, or delete it. */
import { useLayoutEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import type { Character } from "@/lib/bridge/records";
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
  // After a cancelled merge the keyboard carries on from the button that opened it.
  const mergeOpener = useRef<HTMLButtonElement>(null);
  const refocusOpener = useRef(false);
  useLayoutEffect(() => {
    if (merging || !refocusOpener.current) return;
    refocusOpener.current = false;
    mergeOpener.current?.focus();
  }, [merging]);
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
        <div className="cr-merge-row">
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
          <button type="button" className="btn btn-primary" disabled={target === ""} onClick={() => onMerge(target)}>
            {t("characters.merge")}
          </button>
          <button
            type="button"
            className="btn btn-ghost"
            onClick={() => {
              refocusOpener.current = true;
              setMerging(false);
            }}
          >
            {t("characters.cancel")}
          </button>
        </div>
      ) : (
        <div className="cr-pending-actions">
          <button type="button" className="btn btn-primary" onClick={onApprove}>
            {t("characters.approve")}
          </button>
          {targets.length > 0 && (
            <button ref={mergeOpener} type="button" className="btn btn-ghost" onClick={() => setMerging(true)}>
              {t("characters.merge_into")}
            </button>
          )}
          <button type="button" className="btn btn-danger" onClick={onDelete}>
            {t("characters.delete")}
          </button>
        </div>
      )}
    </div>
  );
}
