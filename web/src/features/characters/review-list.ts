/*
 * The character review's list and what each successful command does to it. Every change is
 * applied to the list as it stands when the answer arrives, so answers may come in any order.
 */
import type { Character } from "@/lib/bridge/records";

export function splitReview(characters: Character[]): { pending: Character[]; confirmed: Character[] } {
  return {
    pending: characters.filter((c) => !c.nlp_verified),
    confirmed: characters.filter((c) => c.nlp_verified),
  };
}

/** Confirmed in place: its snippets go, its place in the list stays. */
export const approved = (list: Character[], id: string): Character[] =>
  list.map((c) => (c.id === id ? { ...c, nlp_verified: true, context_snippets: null } : c));

export const removed = (list: Character[], id: string): Character[] => list.filter((c) => c.id !== id);

/** The source leaves; the target takes its appearances and counts as confirmed. */
export function merged(list: Character[], sourceId: string, targetId: string): Character[] {
  const source = list.find((c) => c.id === sourceId);
  const extra = source?.total_appearances ?? 0;
  return list
    .filter((c) => c.id !== sourceId)
    .map((c) =>
      c.id === targetId ? { ...c, total_appearances: (c.total_appearances ?? 0) + extra, nlp_verified: true } : c,
    );
}

export const added = (list: Character[], character: Character): Character[] => [character, ...list];

/** The quotations stored with a name; none when the text is absent or not a JSON list. */
export function snippetsOf(character: Character): string[] {
  if (!character.context_snippets) return [];
  try {
    const parsed: unknown = JSON.parse(character.context_snippets);
    return Array.isArray(parsed) ? parsed.filter((s): s is string => typeof s === "string") : [];
  } catch {
    return [];
  }
}
