/*
 * The four reads behind the manuscript screen, sent together. All four land together or,
 * when any fails, none does and the first failure's text is kept. A reply for an id the
 * screen has left is dropped.
 */
import { useEffect, useState } from "react";
import { getCharacters, getManuscript, getSceneCharacters, getScenes } from "@/lib/bridge/commands";
import type { Character, Manuscript, Scene, SceneCharacter } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";

export interface Overview {
  manuscript: Manuscript | null;
  scenes: Scene[];
  characters: Character[];
  links: SceneCharacter[];
}

const EMPTY: Overview = { manuscript: null, scenes: [], characters: [], links: [] };

export function useManuscriptOverview(id: string) {
  const [overview, setOverview] = useState<Overview>(EMPTY);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    setLoading(true);
    Promise.all([getManuscript(id), getScenes(id), getCharacters(id), getSceneCharacters(id)])
      .then(([manuscript, scenes, characters, links]) => {
        if (current) setOverview({ manuscript, scenes, characters, links });
      })
      .catch((failure: unknown) => {
        if (current) setError(failureText(failure));
      })
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
  }, [id]);

  /** Applies a saved change to the manuscript on screen, without reading it again. */
  const patchManuscript = (change: Partial<Manuscript>) =>
    setOverview((o) => (o.manuscript === null ? o : { ...o, manuscript: { ...o.manuscript, ...change } }));
  return { ...overview, loading, error, setError, patchManuscript };
}
