/*
 * Text that turns into an input when clicked, or on Enter or Space once Tab has reached it.
 * Enter or leaving the input saves, once; Escape closes it without saving. The input stays
 * until the save has been answered, so the typed text does not flicker back to the old one.
 * Closed while focus is still in the input, focus goes back to the text, so Tab continues from
 * there; a user who has moved on keeps focus where it is. A save answers only its own edit:
 * once that edit was cancelled and the editor opened again, the answer leaves the new one be.
 *
 * With `heading` the whole editor is the screen's h1, the input included.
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
  heading?: boolean;
}

export function InlineEdit({ shown, initial, viewClassName, inputClassName, onCommit, heading = false }: Props) {
  const { t } = useTranslation();
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState("");
  const settled = useRef(false);
  // Counts the openings: an answer closes the editor only while its own edit is the open one.
  const edit = useRef(0);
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

  /** Closes the editor; focus still in the input (which goes with it) returns to the text. */
  const close = () => {
    refocusView.current = document.activeElement === input.current;
    setEditing(false);
  };

  const open = () => {
    edit.current += 1;
    settled.current = false;
    setText(initial);
    setEditing(true);
  };

  const commit = async () => {
    if (settled.current) return;
    settled.current = true;
    const mine = edit.current;
    await onCommit(text);
    if (edit.current === mine) close();
  };

  const cancel = () => {
    settled.current = true;
    close();
  };

  const wrap = (editor: ReactNode) => (heading ? <h1 className="inline-edit-heading">{editor}</h1> : editor);

  if (!editing) {
    return wrap(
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
      </div>,
    );
  }
  return wrap(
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
          void commit();
        } else if (e.key === "Escape") {
          e.preventDefault();
          cancel();
        }
      }}
    />,
  );
}
