import { useTranslation } from "react-i18next";
import type { Character } from "@/lib/bridge/records";

export function CharacterCard({ character }: { character: Character }) {
  const { t } = useTranslation();
  const count = character.total_appearances ?? 0;
  const appearances =
    count > 0
      ? t(count === 1 ? "manuscript.appearance_one" : "manuscript.appearance_other", { count })
      : t("manuscript.from_sheet");
  return (
    <div className="card character-card">
      <div className="character-name" title={character.canonical_name}>
        {character.canonical_name}
      </div>
      {character.archetype !== null && <div className="character-archetype">{character.archetype}</div>}
      <div className="character-appearances">{appearances}</div>
    </div>
  );
}
