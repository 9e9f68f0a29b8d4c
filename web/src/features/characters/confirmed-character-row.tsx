import { useTranslation } from "react-i18next";
import type { Character } from "@/lib/bridge/records";
import { appearanceText } from "./appearance-text";

interface Props {
  character: Character;
  isNarrator: boolean;
  showNarratorButton: boolean;
  onSetNarrator: () => void;
  onDelete: () => void;
}

export function ConfirmedCharacterRow({ character, isNarrator, showNarratorButton, onSetNarrator, onDelete }: Props) {
  const { t } = useTranslation();
  const narratorLabel = isNarrator ? t("characters.clear_narrator") : t("characters.set_narrator");
  return (
    <div className="cr-confirmed-row">
      <div className="cr-confirmed-name">
        <span className="cr-confirmed-name-text" title={character.canonical_name}>
          {character.canonical_name}
        </span>
        {isNarrator && <span className="cr-narrator-badge">{t("characters.narrator_badge")}</span>}
      </div>
      <div className="cr-confirmed-meta">
        {appearanceText(t, character, "confirmed")}
        {character.aliases && ` · ${character.aliases}`}
      </div>
      <div className="cr-confirmed-actions">
        {showNarratorButton && (
          <button
            type="button"
            className={`btn btn-ghost btn-compact cr-narrator-btn${isNarrator ? " cr-narrator-active" : ""}`}
            title={isNarrator ? t("characters.narrator_clear") : narratorLabel}
            onClick={onSetNarrator}
          >
            {narratorLabel}
          </button>
        )}
        <button
          type="button"
          className="btn btn-ghost btn-compact"
          data-focus-kind="remove"
          aria-label={t("characters.delete")}
          title={t("characters.delete")}
          onClick={onDelete}
        >
          {t("characters.remove")}
        </button>
      </div>
    </div>
  );
}
