/*
 * A message kept in state as what to say rather than as said: a catalogue key with its values,
 * or a failure text as the back end worded it. It is put into words when it is drawn, so a
 * message that arrived before a language switch is shown in the new language too.
 */
import type { TFunction } from "i18next";

export type Notice = { key: string; values?: Record<string, string | number> } | { text: string };

export function noticeText(t: TFunction, notice: Notice): string {
  return "key" in notice ? t(notice.key, notice.values) : notice.text;
}
