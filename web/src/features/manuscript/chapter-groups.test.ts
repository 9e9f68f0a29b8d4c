import { describe, expect, it } from "vitest";
import type { Scene, SceneCharacter } from "@/lib/bridge/records";
import { chapterColor, groupScenesByChapter } from "./chapter-groups";

const scene = (id: string, chapter: number | null, position: number | null, words: number | null = 10): Scene => ({
  id,
  manuscript_id: "m",
  chapter_number: chapter,
  scene_number: null,
  position,
  title: null,
  content_preview: null,
  word_count: words,
  location: null,
  timeline_marker: null,
  synopsis: null,
});

const link = (sceneId: string, name: string): SceneCharacter => ({
  scene_id: sceneId,
  character_id: `c-${name}`,
  canonical_name: name,
});

const shape = (scenes: Scene[], links: SceneCharacter[] = []) =>
  groupScenesByChapter(scenes, links).map((g) => ({
    key: g.key,
    number: g.number,
    scenes: g.scenes.map((s) => s.id),
    words: g.wordCount,
    names: g.characterNames,
  }));

describe("groupScenesByChapter", () => {
  it("orders groups by chapter and scenes by position, even when positions interleave chapters", () => {
    const scenes = [scene("b1", 2, 1), scene("a2", 1, 3), scene("b2", 2, 4), scene("a1", 1, 2)];
    expect(shape(scenes)).toStrictEqual([
      { key: 1, number: 1, scenes: ["a1", "a2"], words: 20, names: [] },
      { key: 2, number: 2, scenes: ["b1", "b2"], words: 20, names: [] },
    ]);
  });

  it("counts a null chapter as 0 and a null position as 0, keeping the back end's order on ties", () => {
    const scenes = [scene("x", null, 5, null), scene("y", 3, null), scene("z", null, null, 7), scene("w", null, 0, 1)];
    expect(shape(scenes)).toStrictEqual([
      { key: 0, number: null, scenes: ["z", "w", "x"], words: 8, names: [] },
      { key: 3, number: 3, scenes: ["y"], words: 10, names: [] },
    ]);
  });

  it("lists each character name once per chapter, in scene order and then link order", () => {
    const scenes = [scene("s2", 1, 2), scene("s1", 1, 1), scene("t1", 2, 3)];
    // Links come ordered by scene id, not by position.
    const links = [
      link("s1", "Thomas"),
      link("s1", "Margaret"),
      link("s2", "Eleanor"),
      link("s2", "Thomas"),
      link("t1", "Thomas"),
    ];
    expect(shape(scenes, links).map((g) => g.names)).toStrictEqual([["Thomas", "Margaret", "Eleanor"], ["Thomas"]]);
  });

  it("gives an empty list for no scenes", () => {
    expect(groupScenesByChapter([], [link("s", "A")])).toStrictEqual([]);
  });
});

describe("chapterColor", () => {
  it.each([
    [null, "#7c5cdb"],
    [0, "#7c5cdb"],
    [1, "#d9774a"],
    [11, "#a05c2a"],
    [12, "#7c5cdb"],
    [13, "#d9774a"],
  ])("chapter %s is %s", (n, color) => {
    expect(chapterColor(n)).toBe(color);
  });
});
