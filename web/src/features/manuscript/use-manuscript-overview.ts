/*
 * The four reads behind the manuscript screen, sent together. All four land together or,
 * when any fails, none does and the first failure's text is kept.
 */
import { useState } from "react";
import { getCharacters, getManuscript, getSceneCharacters, getScenes } from "@/lib/bridge/commands";
import type { Character, Manuscript, Scene, SceneCharacter } from "@/lib/bridge/records";
import { useBridgeLoad } from "@/lib/bridge/use-bridge-load";

export interface Overview {
  manuscript: Manuscript | null;
  scenes: Scene[];
  characters: Character[];
  links: SceneCharacter[];
}

const EMPTY: Overview = { manuscript: null, scenes: [], characters: [], links: [] };

async function readOverview(id: string): Promise<Overview> {
  const [manuscript, scenes, characters, links] = await Promise.all([
    getManuscript(id),
    getScenes(id),
    getCharacters(id),
    getSceneCharacters(id),
  ]);
  return { manuscript, scenes, characters, links };
}

export function useManuscriptOverview(id: string) {
  const [overview, setOverview] = useState<Overview>(EMPTY);
  const { loading, error, setError } = useBridgeLoad(id, () => readOverview(id), setOverview);

  /** Applies a saved change to the manuscript on screen, without reading it again. */
  const patchManuscript = (change: Partial<Manuscript>) =>
    setOverview((o) => (o.manuscript === null ? o : { ...o, manuscript: { ...o.manuscript, ...change } }));
  return { ...overview, loading, error, setError, patchManuscript };
}
