/*
 * A manuscript's scenes grouped into chapters, and the colour of each chapter. Scenes
 * without a chapter number share the group of key 0; the numbers of the groups come from
 * the scenes themselves, so an unnumbered group keeps a null number.
 */
import type { Scene, SceneCharacter } from "@/lib/bridge/records";

export interface ChapterGroup {
  key: number;
  number: number | null;
  color: string;
  scenes: Scene[];
  wordCount: number;
  characterNames: string[];
}

const CHAPTER_COLORS = [
  "#7c5cdb",
  "#d9774a",
  "#3e9e68",
  "#4a7ec8",
  "#c4536a",
  "#8a7c2e",
  "#3faccf",
  "#9747cf",
  "#c47a3e",
  "#3e7a9e",
  "#6e3edb",
  "#a05c2a",
] as const;

export function chapterColor(n: number | null): string {
  const count = CHAPTER_COLORS.length;
  return CHAPTER_COLORS[(((n ?? 0) % count) + count) % count]!;
}

export function groupScenesByChapter(scenes: Scene[], links: SceneCharacter[]): ChapterGroup[] {
  const namesByScene = new Map<string, string[]>();
  for (const link of links) {
    const names = namesByScene.get(link.scene_id);
    if (names) names.push(link.canonical_name);
    else namesByScene.set(link.scene_id, [link.canonical_name]);
  }

  // Array.prototype.sort is stable: equal positions keep the back end's order.
  const sorted = [...scenes].sort((a, b) => (a.position ?? 0) - (b.position ?? 0));
  const byKey = new Map<number, Scene[]>();
  for (const scene of sorted) {
    const key = scene.chapter_number ?? 0;
    const group = byKey.get(key);
    if (group) group.push(scene);
    else byKey.set(key, [scene]);
  }

  return [...byKey.entries()]
    .sort(([a], [b]) => a - b)
    .map(([key, groupScenes]) => {
      const number = groupScenes[0]?.chapter_number ?? null;
      const names = new Set<string>();
      for (const scene of groupScenes) for (const name of namesByScene.get(scene.id) ?? []) names.add(name);
      return {
        key,
        number,
        color: chapterColor(number),
        scenes: groupScenes,
        wordCount: groupScenes.reduce((sum, s) => sum + (s.word_count ?? 0), 0),
        characterNames: [...names],
      };
    });
}
