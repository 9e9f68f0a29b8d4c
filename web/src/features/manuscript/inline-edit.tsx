/*
 * Text that turns into an input when clicked, or on Enter or Space once Tab has reached it.
 * Enter or leaving the input saves, once; Escape closes it without saving. The input stays
 * until the save has been answered, so the typed text does not flicker back to the old one.
 * Closed from the keyboard, focus goes back to the text, so Tab continues from there.
 */
import { type ReactNode, useLayoutEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";

/** The trimmed new title, or null when nothing is to be sent (blank or unchanged). */
export function titleToSave(text: string, current: string): string | null {
  const title = text.trim();
  return title === "" || title === current ? null : title;
}

/** The new author (null removes it), or undefined when it is unchanged. */
export function authorToSave(text: string, current: string | null): string | null | undefined {
  const author = text.trim();
  if (author === (current ?? "")) return undefined;
  return author === "" ? null : author;
}

interface Props {
  /** What is shown while not editing. */
  shown: ReactNode;
  /** The input's text when the editor opens. */
  initial: string;
  viewClassName: string;
  inputClassName: string;
  /** Saves the typed text; never throws. */
  onCommit: (text: string) => Promise<void>;
}

export function InlineEdit({ shown, initial, viewClassName, inputClassName, onCommit }: Props) {
  const { t } = useTranslation();
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState("");
  const settled = useRef(false);
  const input = useRef<HTMLInputElement>(null);
  const view = useRef<HTMLDivElement>(null);
  const refocusView = useRef(false);

  useLayoutEffect(() => {
    if (editing) {
      input.current?.focus();
      input.current?.select();
    } else if (refocusView.current) {
      refocusView.current = false;
      view.current?.focus();
    }
  }, [editing]);

  const open = () => {
    settled.current = false;
    setText(initial);
    setEditing(true);
  };

  const commit = async () => {
    if (settled.current) return;
    settled.current = true;
    await onCommit(text);
    setEditing(false);
  };

  const cancel = () => {
    settled.current = true;
    setEditing(false);
  };

  if (!editing) {
    return (
      <div
        ref={view}
        className={`${viewClassName} inline-editable`}
        title={t("manuscript.edit_hint")}
        role="button"
        tabIndex={0}
        onClick={open}
        onKeyDown={(e) => {
          if (e.key !== "Enter" && e.key !== " ") return;
          e.preventDefault();
          open();
        }}
      >
        {shown}
      </div>
    );
  }
  return (
    <input
      ref={input}
      className={inputClassName}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={() => void commit()}
      onKeyDown={(e) => {
        // Enter that ends an input-method composition picks the characters; it does not save.
        if (e.key === "Enter" && !e.nativeEvent.isComposing) {
          e.preventDefault();
          refocusView.current = true;
          void commit();
        } else if (e.key === "Escape") {
          e.preventDefault();
          refocusView.current = true;
          cancel();
        }
      }}
    />
  );
}
