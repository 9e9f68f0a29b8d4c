/*
 * Adding a character by hand. The typed texts outlive closing the form; they are cleared
 * only after an add that succeeded, so a failed add leaves them in the open form to retry.
 * Escape closes the form like its cancel button; a form closed while focus was inside it
 * hands focus back to the button that opens it.
 */
import { type FormEvent, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { focusLost } from "@/lib/hooks/use-focus-keeper";
import { useOpenerFocus } from "@/lib/hooks/use-opener-focus";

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
  const form = useRef<HTMLFormElement>(null);
  const { opener, refocusOnClose } = useOpenerFocus<HTMLButtonElement>(open);

  const close = () => {
    // Read before the form goes: focus the user moved elsewhere stays there. A busy (disabled)
    // submit button may already have dropped it to the body.
    refocusOnClose((form.current?.contains(document.activeElement) ?? false) || focusLost());
    setOpen(false);
  };

  if (!open) {
    return (
      <div className="cr-add-opener">
        <button ref={opener} type="button" className="btn btn-ghost" onClick={() => setOpen(true)}>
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
      close();
    }
  };

  return (
    <form
      ref={form}
      className="cr-add-form card"
      onSubmit={(e) => void submit(e)}
      onKeyDown={(e) => {
        if (e.key !== "Escape") return;
        e.preventDefault();
        close();
      }}
    >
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
        <button type="button" className="btn btn-ghost" onClick={close}>
          {t("characters.cancel")}
        </button>
      </div>
    </form>
  );
}
