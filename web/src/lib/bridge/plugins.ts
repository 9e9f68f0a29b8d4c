/* Shell plugin commands ("plugin:<namespace>|<command>"), with their arguments as sent. */
import { invoke } from "./invoke";
import type { InvokeArgs, JsonValue } from "./transport";

export type DialogFilter = { name: string; extensions: string[] };

/** The picked path (a text, or an object with a path member in some shells), null when cancelled. */
export type OpenDialogReply = string | { path: string } | null;

export const openFileDialog = (filters: DialogFilter[]) =>
  invoke<OpenDialogReply>("plugin:dialog|open", { options: { multiple: false, filters } });

export const saveFileDialog = (filters: DialogFilter[], defaultPath: string) =>
  invoke<string | null>("plugin:dialog|save", { options: { filters, defaultPath } });

export interface ConfirmOptions {
  title?: string;
  kind?: string;
  okLabel?: string;
  cancelLabel?: string;
}

/**
 * Asks the user to confirm. Title, kind and labels are sent only when given: the shell picks
 * its own default for a member that is left out (a question icon when no kind is given).
 */
export function confirmDialog(message: string, options?: string | ConfirmOptions): Promise<boolean> {
  const o: ConfirmOptions = typeof options === "string" ? { title: options } : (options ?? {});
  const args: InvokeArgs = { message };
  if (o.title !== undefined) args.title = o.title;
  if (o.kind !== undefined) args.kind = o.kind;
  if (o.okLabel !== undefined) args.okButtonLabel = o.okLabel;
  if (o.cancelLabel !== undefined) args.cancelButtonLabel = o.cancelLabel;
  return invoke<boolean>("plugin:dialog|confirm", args);
}

export const removeFile = (path: string) => invoke<JsonValue>("plugin:fs|remove", { path });

export const writeFile = (path: string, bytes: Uint8Array) =>
  invoke<JsonValue>("plugin:fs|write_file", { bytes, headers: { path: encodeURIComponent(path) } });

export const openUrl = (url: string) => invoke<JsonValue>("plugin:opener|open_url", { url });
