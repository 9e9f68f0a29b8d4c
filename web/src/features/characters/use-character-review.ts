/*
 * The character review's state: the manuscript and its characters as loaded once per visit,
 * changed locally by each command that succeeds. Every handler catches its own failure, shows
 * it in the banner and answers false; the list and the manuscript then stay as they were.
 */
import { useState } from "react";
import {
  addCharacter,
  approveCharacter,
  deleteCharacter,
  getCharacters,
  getManuscript,
  mergeCharacters,
  setNarrator,
} from "@/lib/bridge/commands";
import type { Character, Manuscript } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";
import { useBridgeLoad } from "@/lib/bridge/use-bridge-load";
import { added, approved, merged, removed } from "./review-list";

export function useCharacterReview(manuscriptId: string) {
  const [manuscript, setManuscript] = useState<Manuscript | null>(null);
  const [characters, setCharacters] = useState<Character[]>([]);
  const { loading, error, setError } = useBridgeLoad(
    manuscriptId,
    () => Promise.all([getManuscript(manuscriptId), getCharacters(manuscriptId)]),
    ([m, list]) => {
      setManuscript(m);
      setCharacters(list);
    },
  );

  /** Sends one command; on success applies its change, on failure shows the text. */
  async function run<T>(send: () => Promise<T>, apply: (reply: T) => void): Promise<boolean> {
    try {
      apply(await send());
      return true;
    } catch (failure) {
      setError(failureText(failure));
      return false;
    }
  }

  const approve = (id: string) =>
    run(
      () => approveCharacter(id),
      () => setCharacters((l) => approved(l, id)),
    );

  const remove = (id: string) =>
    run(
      () => deleteCharacter(id),
      () => setCharacters((l) => removed(l, id)),
    );

  const merge = (sourceId: string, targetId: string) =>
    run(
      () => mergeCharacters(sourceId, targetId),
      () => setCharacters((l) => merged(l, sourceId, targetId)),
    );

  const add = (name: string, aliases: string) =>
    run(
      () => addCharacter(manuscriptId, name, aliases === "" ? null : aliases),
      (character) => setCharacters((l) => added(l, character)),
    );

  const chooseNarrator = (narratorName: string | null) =>
    run(
      () => setNarrator(manuscriptId, narratorName),
      () => setManuscript((m) => (m === null ? m : { ...m, narrator_name: narratorName })),
    );

  return {
    manuscript,
    characters,
    loading,
    error,
    dismissError: () => setError(null),
    approve,
    remove,
    merge,
    add,
    chooseNarrator,
  };
}
