/*
 * Adding a character by hand. The typed texts outlive closing the form; they are cleared
 * only after an add that succeeded, so a failed add leaves them in the open form to retry.
 */
import { type FormEvent, useState } from "react";
import { useTranslation } from "react-i18next";

interface Props {
  /** Adds the character; true when it was added. Never throws. */
  onAdd: (name: string, aliases: string) => Promise<boolean>;
}

export function AddCharacterForm({ onAdd }: Props) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [name, setName] = useState("");
  const [aliases, setAliases] = useState("");
  const [busy, setBusy] = useState(false);

  if (!open) {
    return (
      <div className="cr-add-opener">
        <button type="button" className="btn btn-ghost" onClick={() => setOpen(true)}>
          {t("characters.add_manually")}
        </button>
      </div>
    );
  }

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (busy || name.trim() === "") return;
    setBusy(true);
    const ok = await onAdd(name.trim(), aliases.trim());
    setBusy(false);
    if (ok) {
      setName("");
      setAliases("");
      setOpen(false);
    }
  };

  return (
    <form className="cr-add-form card" onSubmit={(e) => void submit(e)}>
      <div className="cr-add-title">{t("characters.add_title")}</div>
      <div className="cr-add-fields">
        <label className="cr-add-field">
          <span className="cr-add-label">{t("characters.add_name_label")}</span>
          <input
            className="cr-add-input"
            value={name}
            placeholder={t("characters.add_name_placeholder")}
            autoFocus
            onChange={(e) => setName(e.target.value)}
          />
        </label>
        <label className="cr-add-field">
          <span className="cr-add-label">
            {t("characters.add_aliases_label")}{" "}
            <span className="cr-add-optional">{t("characters.add_aliases_optional")}</span>
          </span>
          <input
            className="cr-add-input"
            value={aliases}
            placeholder={t("characters.add_aliases_placeholder")}
            onChange={(e) => setAliases(e.target.value)}
          />
        </label>
      </div>
      <div className="cr-add-actions">
        <button type="submit" className="btn btn-primary" disabled={busy || name.trim() === ""}>
          {busy ? [<span key="s" className="spinner" />, t("characters.add_adding")] : t("characters.add_btn")}
        </button>
        <button type="button" className="btn btn-ghost" onClick={() => setOpen(false)}>
          {t("characters.cancel")}
        </button>
      </div>
    </form>
  );
}
