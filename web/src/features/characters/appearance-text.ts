import type { TFunction } from "i18next";
import type { Character } from "@/lib/bridge/records";

/**
 * How often a character appears. Without a count above zero a pending name was still seen
 * once, while a confirmed one was added by hand.
 */
export function appearanceText(t: TFunction, character: Character, kind: "pending" | "confirmed"): string {
  const count = character.total_appearances ?? 0;
  if (count > 0) return t(count === 1 ? "characters.appearance_one" : "characters.appearance_other", { count });
  return t(kind === "pending" ? "characters.one_appearance" : "characters.added_manually");
}
