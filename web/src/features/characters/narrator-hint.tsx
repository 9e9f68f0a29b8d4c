import { useTranslation } from "react-i18next";
import { TextWithBold } from "@/components/text-with-bold";

/** Under the confirmed cast of a first-person manuscript: who narrates, or a prompt to say so. */
export function NarratorHint({ narratorName, onClear }: { narratorName: string | null; onClear: () => void }) {
  const { t } = useTranslation();
  return (
    <p className="cr-hint cr-narrator-hint">
      {t("characters.first_person_hint")}{" "}
      {narratorName !== null ? (
        <>
          <TextWithBold i18nKey="characters.narrator_set" values={{ name: narratorName }} />{" "}
          <button type="button" className="btn btn-ghost cr-narrator-clear" onClick={onClear}>
            {t("characters.narrator_clear")}
          </button>
        </>
      ) : (
        t("characters.narrator_prompt")
      )}
    </p>
  );
}
