import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import type { Character, Scene, SceneCharacter } from "@/lib/bridge/records";
import { deferred } from "@/test/deferred";
import { type FakeTransport, installFakeTransport } from "@/test/fake-transport";
import { manuscriptRecord, renderScreen } from "@/test/render-screen";
import { ManuscriptPage } from "./manuscript-page";

const transport = installFakeTransport();
let fake: FakeTransport;
beforeEach(() => {
  fake = transport();
});

const scene = (id: string, fields: Partial<Scene>): Scene => ({
  id,
  manuscript_id: "m1",
  chapter_number: null,
  scene_number: null,
  position: null,
  title: null,
  content_preview: null,
  word_count: null,
  location: null,
  timeline_marker: null,
  synopsis: null,
  ...fields,
});

const character = (
  id: string,
  name: string,
  appearances: number | null,
  archetype: string | null = null,
): Character => ({
  id,
  manuscript_id: "m1",
  canonical_name: name,
  aliases: null,
  archetype,
  first_scene_id: null,
  last_scene_id: null,
  total_appearances: appearances,
  extracted_at: null,
  confidence: null,
  nlp_verified: true,
  context_snippets: null,
});

const link = (sceneId: string, name: string): SceneCharacter => ({
  scene_id: sceneId,
  character_id: name,
  canonical_name: name,
});

function serve(manuscript: unknown, scenes: Scene[] = [], characters: Character[] = [], links: SceneCharacter[] = []) {
  fake.answer("get_manuscript", { value: manuscript });
  fake.answer("get_scenes", { value: scenes });
  fake.answer("get_characters", { value: characters });
  fake.answer("get_scene_characters", { value: links });
}

const renderPage = (language?: "en" | "de") =>
  renderScreen("/manuscript/:id", <ManuscriptPage />, "/manuscript/m1", { language });

const texts = (selector: string) => [...document.querySelectorAll(selector)].map((e) => e.textContent);

describe("manuscript screen", () => {
  it("reads the four lists once and shows figures, chapters, scenes and cast", async () => {
    serve(
      manuscriptRecord({ id: "m1", title: "Tides", author: null, word_count: null, language_code: "en" }),
      [
        scene("s3", { chapter_number: 2, position: 3, title: "The Hill", word_count: 1500, synopsis: "Up the hill." }),
        scene("s1", { chapter_number: 1, position: 1, title: "The Harbour", word_count: 2500 }),
        scene("s2", { chapter_number: 1, position: 2, scene_number: 4, word_count: null }),
        scene("s4", { position: 4 }),
      ],
      [character("c1", "Margaret", 5, "Mentor"), character("c2", "Thomas", 1), character("c3", "Sheet Only", 0)],
      [link("s1", "Margaret"), link("s2", "Thomas"), link("s2", "Margaret"), link("s3", "Thomas")],
    );
    renderPage();
    await screen.findByText("Tides");
    for (const cmd of ["get_manuscript", "get_scenes", "get_characters", "get_scene_characters"])
      expect(fake.sent(cmd)).toHaveLength(1);
    expect(fake.sent("get_manuscript")[0]?.args).toStrictEqual({ id: "m1" });
    expect(fake.sent("get_scenes")[0]?.args).toStrictEqual({ manuscriptId: "m1" });

    expect(screen.getAllByTitle("Click to edit").map((e) => e.textContent)).toStrictEqual(["Tides", "Unknown author"]);
    // A null word count falls back to the scenes' sum.
    expect(texts(".stat-value")).toStrictEqual([(4000).toLocaleString(), "3", "4", "3", "EN"]);
    expect(texts(".chapter-card-label")).toStrictEqual(["Scenes", "Chapter 1", "Chapter 2"]);
    expect(texts(".chapter-card-meta")).toStrictEqual([
      "1 scene·0 words",
      `2 scenes·${(2500).toLocaleString()} words`,
      `1 scene·${(1500).toLocaleString()} words`,
    ]);
    expect(texts(".chapter-scene-title")).toStrictEqual(["Scene 1", "The Harbour", "Scene 4", "The Hill"]);
    expect(texts(".chapter-scene-wc")).toStrictEqual([`${(2500).toLocaleString()} w`, `${(1500).toLocaleString()} w`]);
    expect(texts(".chapter-scene-synopsis")).toStrictEqual(["Up the hill."]);
    const fills = [...document.querySelectorAll<HTMLElement>(".chapter-wc-fill")].map((f) => f.style.width);
    expect(fills).toStrictEqual(["0%", "62.5%", "37.5%"]);
    expect(texts(".chapter-chars")).toStrictEqual(["MargaretThomas", "Thomas"]);
    const tag = document.querySelector<HTMLElement>(".chapter-char-tag");
    // Chapter 1's colour, and the same at alpha 0x18 behind it.
    expect([tag?.style.color, tag?.style.background]).toStrictEqual(["#d9774a", "#d9774a18"]);

    expect(texts(".character-appearances")).toStrictEqual(["5 appearances", "1 appearance", "From character sheet"]);
    expect(texts(".character-archetype")).toStrictEqual(["Mentor"]);
    expect(screen.getByText("Characters · 3")).toBeTruthy();
  });

  it("words scene titles and counts in the interface language, under one h1 that holds the title", async () => {
    serve(manuscriptRecord({ id: "m1", title: "Gezeiten" }), [
      scene("s1", { chapter_number: 1, position: 1, word_count: 2500 }),
      scene("s2", { chapter_number: 1, position: 2, scene_number: 4, title: "Der Hafen" }),
    ]);
    renderPage("de");
    const heading = await screen.findByRole("heading", { level: 1 });
    expect(heading.textContent).toBe("Gezeiten");
    expect(texts(".chapter-scene-title")).toStrictEqual(["Szene 1", "Der Hafen"]);
    expect(texts(".chapter-scene-wc")).toStrictEqual([`${(2500).toLocaleString()} W.`]);
    // The editor keeps its place as the screen's heading.
    fireEvent.click(heading.querySelector("[role=button]")!);
    expect(screen.getAllByRole("heading", { level: 1 })).toHaveLength(1);
    expect(screen.getByRole("heading", { level: 1 }).querySelector("input")).not.toBeNull();
  });

  it("leaves out the language figure, the structure and the cast when there are none", async () => {
    serve(manuscriptRecord({ id: "m1", word_count: 0, language_code: null }));
    renderPage();
    await waitFor(() => expect(document.querySelector(".detail-stats")).not.toBeNull());
    expect(texts(".stat-label")).toStrictEqual(["Words", "Chapters", "Scenes", "Characters"]);
    expect(document.querySelector(".chapter-list")).toBeNull();
    expect(document.querySelector(".character-grid")).toBeNull();
  });

  it.each([
    ["no such manuscript", { value: null }, "Manuscript not found."],
    ["a failed read", { error: "Not authenticated" }, "Not authenticated"],
  ])("%s shows only the message and the way back", async (_name, answer, text) => {
    serve(manuscriptRecord({ id: "m1" }));
    fake.answer("get_manuscript", answer);
    const { router } = renderPage();
    expect((await screen.findByRole("alert")).textContent).toBe(text);
    expect(document.querySelector(".page-header")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "← Back to Library" }));
    await waitFor(() => expect(router.state.location.pathname).toBe("/library"));
  });

  it.each([
    ["/manuscript/m1/characters", "Characters"],
    ["/manuscript/m1/analysis", "✦ Analyse"],
    ["/library", "Library"],
  ])("leads to %s", async (path, label) => {
    serve(manuscriptRecord({ id: "m1" }));
    const { router } = renderPage();
    fireEvent.click(await screen.findByRole(label === "Library" ? "link" : "button", { name: label }));
    await waitFor(() => expect(router.state.location.pathname).toBe(path));
  });
});

describe("editing the title and the author in place", () => {
  type Field = "title" | "author";
  const cases: [string, Field, string | null, string, "Enter" | "Escape" | "blur", unknown, string][] = [
    // field, current value, typed text, how the editor ends, update sent (or null), shown afterwards
    ["trimmed new title", "title", "Tides", "  Low Tide ", "Enter", { title: "Low Tide", author: "Jo" }, "Low Tide"],
    ["title saved on blur", "title", "Tides", "Ebb", "blur", { title: "Ebb", author: "Jo" }, "Ebb"],
    ["blank title", "title", "Tides", "   ", "Enter", null, "Tides"],
    ["unchanged title", "title", "Tides", " Tides ", "Enter", null, "Tides"],
    ["escaped title", "title", "Tides", "Other", "Escape", null, "Tides"],
    ["new author", "author", null, " Ann Lee ", "Enter", { title: "Tides", author: "Ann Lee" }, "Ann Lee"],
    ["author cleared", "author", "Jo", "  ", "Enter", { title: "Tides", author: null }, "Unknown author"],
    ["no author left blank", "author", null, " ", "blur", null, "Unknown author"],
    ["unchanged author", "author", "Jo", "Jo ", "Enter", null, "Jo"],
    ["escaped author", "author", "Jo", "Bo", "Escape", null, "Jo"],
  ];

  it.each(cases)("%s", async (_name, field, current, typed, end, sent, shown) => {
    const record = field === "title" ? { title: current ?? "", author: "Jo" } : { title: "Tides", author: current };
    serve(manuscriptRecord({ id: "m1", ...record }));
    renderPage();
    const views = await screen.findAllByTitle("Click to edit");
    fireEvent.click(views[field === "title" ? 0 : 1]!);
    const input = document.querySelector<HTMLInputElement>(
      field === "title" ? ".inline-edit-title" : ".inline-edit-author",
    )!;
    expect(document.activeElement).toBe(input);
    expect(input.value).toBe(field === "title" ? current : (current ?? ""));
    expect([input.selectionStart, input.selectionEnd]).toStrictEqual([0, input.value.length]);
    fireEvent.change(input, { target: { value: typed } });
    await act(async () => {
      if (end === "blur") fireEvent.blur(input);
      else fireEvent.keyDown(input, { key: end });
      // The input may lose the focus as it goes: that must not save a second time.
      fireEvent.blur(input);
    });
    await waitFor(() => expect(document.querySelector("input")).toBeNull());
    expect(fake.sent("update_manuscript").map((c) => c.args)).toStrictEqual(
      sent === null ? [] : [{ manuscriptId: "m1", ...(sent as object) }],
    );
    const view = screen.getAllByTitle("Click to edit")[field === "title" ? 0 : 1];
    expect(view?.textContent).toBe(shown);
    expect(fake.sent("get_manuscript")).toHaveLength(1);
  });

  it.each([
    ["Enter", "Enter", { title: "Ebb", author: "Jo" }, "Ebb"],
    [" ", "Escape", null, "Tides"],
  ])(
    "opens on %j from the keyboard, ends on %s and gives focus back to the text",
    async (openKey, endKey, sent, shown) => {
      serve(manuscriptRecord({ id: "m1", title: "Tides", author: "Jo" }));
      renderPage();
      const title = (await screen.findAllByRole("button", { name: "Tides" }))[0]!;
      expect(title.tabIndex).toBe(0);
      title.focus();
      fireEvent.keyDown(title, { key: openKey });
      const input = document.querySelector<HTMLInputElement>(".inline-edit-title")!;
      expect(document.activeElement).toBe(input);
      fireEvent.change(input, { target: { value: "Ebb" } });
      await act(async () => fireEvent.keyDown(input, { key: endKey }));
      await waitFor(() => expect(document.querySelector("input")).toBeNull());
      expect(fake.sent("update_manuscript").map((c) => c.args)).toStrictEqual(
        sent === null ? [] : [{ manuscriptId: "m1", ...sent }],
      );
      expect(document.activeElement?.textContent).toBe(shown);
      expect(document.activeElement?.getAttribute("role")).toBe("button");
    },
  );

  /** Opens the title editor from the keyboard; saves wait for the returned answer. */
  async function editTitleWithHeldSave() {
    serve(manuscriptRecord({ id: "m1", title: "Tides", author: "Jo" }));
    const answer = deferred<null>();
    fake.answer("update_manuscript", () => answer.promise);
    renderPage();
    const title = (await screen.findAllByRole("button", { name: "Tides" }))[0]!;
    title.focus();
    fireEvent.keyDown(title, { key: "Enter" });
    return answer;
  }

  it("a save answered after the writer tabbed on leaves focus where it went", async () => {
    const answer = await editTitleWithHeldSave();
    const input = document.querySelector<HTMLInputElement>(".inline-edit-title")!;
    fireEvent.change(input, { target: { value: "Ebb" } });
    fireEvent.keyDown(input, { key: "Enter" });
    // Tab: the next control takes focus while the save is still under way.
    const next = screen.getByRole("button", { name: "Jo" });
    next.focus();
    await act(async () => answer.resolve(null));
    expect(screen.getAllByTitle("Click to edit")[0]?.textContent).toBe("Ebb");
    expect(document.activeElement).toBe(next);
    expect(fake.sent("update_manuscript")).toHaveLength(1);
  });

  it("a late answer to an edit left by Escape never closes the edit opened after it", async () => {
    const answer = await editTitleWithHeldSave();
    const input = () => document.querySelector<HTMLInputElement>(".inline-edit-title");
    fireEvent.change(input()!, { target: { value: "Ebb" } });
    fireEvent.keyDown(input()!, { key: "Enter" });
    fireEvent.keyDown(input()!, { key: "Escape" });
    fireEvent.keyDown(screen.getAllByTitle("Click to edit")[0]!, { key: "Enter" });
    fireEvent.change(input()!, { target: { value: "Flood" } });
    await act(async () => answer.resolve(null));
    expect(input()?.value).toBe("Flood");
    expect(document.activeElement).toBe(input());
  });

  it("a failed save replaces the screen with the back end's text", async () => {
    serve(manuscriptRecord({ id: "m1", title: "Tides" }));
    fake.answer("update_manuscript", { error: "database is locked" });
    renderPage();
    fireEvent.click((await screen.findAllByTitle("Click to edit"))[0]!);
    const input = document.querySelector<HTMLInputElement>(".inline-edit-title")!;
    fireEvent.change(input, { target: { value: "Ebb" } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect((await screen.findByRole("alert")).textContent).toBe("database is locked");
    expect(screen.getByRole("button", { name: "← Back to Library" })).toBeTruthy();
  });
});
