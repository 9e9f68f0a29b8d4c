import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import type { Character } from "@/lib/bridge/records";
import { type FakeTransport, installFakeTransport } from "@/test/fake-transport";
import { manuscriptRecord, renderScreen } from "@/test/render-screen";
import { CharactersPage } from "./characters-page";

const transport = installFakeTransport();
let fake: FakeTransport;
beforeEach(() => {
  fake = transport();
});

const person = (id: string, name: string, verified: boolean, fields: Partial<Character> = {}): Character => ({
  id,
  manuscript_id: "m1",
  canonical_name: name,
  aliases: null,
  archetype: null,
  first_scene_id: null,
  last_scene_id: null,
  total_appearances: 3,
  extracted_at: null,
  confidence: 0.5,
  nlp_verified: verified,
  context_snippets: null,
  ...fields,
});

// In the back end's order: most appearances first.
const CAST = [
  person("c1", "Margaret", true, { total_appearances: 7 }),
  person("p1", "Harbour", false, {
    total_appearances: 3,
    context_snippets: '["at the Harbour that morning","the Harbour fog"]',
  }),
  person("c2", "Thomas", true, { total_appearances: 5, aliases: "Tom, Tommy" }),
  person("p2", "Eleanor", false, { total_appearances: null, aliases: "Nell" }),
];

async function open(
  cast: Character[] = CAST,
  perspective: string | null = "first_person",
  narrator: string | null = null,
  language: "en" | "de" = "en",
) {
  fake.answer("get_manuscript", {
    value: manuscriptRecord({ id: "m1", title: "Tides", narrative_perspective: perspective, narrator_name: narrator }),
  });
  fake.answer("get_characters", { value: cast });
  const rendered = renderScreen("/manuscript/:id/characters", <CharactersPage />, "/manuscript/m1/characters", {
    language,
  });
  await screen.findByRole("heading", { level: 1, name: language === "en" ? "Characters" : "Figuren" });
  return rendered;
}

const pendingNames = () => [...document.querySelectorAll(".cr-pending-name")].map((e) => e.textContent);
const confirmedRows = () =>
  [...document.querySelectorAll(".cr-confirmed-row")].map(
    (row) =>
      `${row.querySelector(".cr-confirmed-name")?.textContent} | ${row.querySelector(".cr-confirmed-meta")?.textContent}`,
  );
const card = (name: string) =>
  screen.getByText(name, { selector: ".cr-pending-name" }).closest(".cr-pending-card") as HTMLElement;
const row = (name: string) =>
  [...document.querySelectorAll<HTMLElement>(".cr-confirmed-row")].find(
    (r) => r.querySelector(".cr-confirmed-name")?.firstChild?.textContent === name,
  )!;
// As from the keyboard: the button has focus when it is pressed.
const click = (element: HTMLElement, name: string) => {
  const button = within(element).getByRole("button", { name });
  button.focus();
  fireEvent.click(button);
};
/** Where focus is, in words: the heading, or a button with the card or row it sits in. */
const focusedPlace = () => {
  const active = document.activeElement as HTMLElement;
  if (active === document.body) return "body";
  if (active.tagName === "H1") return "heading";
  const owner = active.closest(".cr-pending-card, .cr-confirmed-row");
  const ownerName = owner?.querySelector(".cr-pending-name, .cr-confirmed-name-text")?.textContent;
  return ownerName ? `${ownerName}: ${active.textContent}` : (active.textContent ?? "");
};

describe("character review: what it shows", () => {
  it("splits the cast into pending cards and confirmed rows, keeping the list order", async () => {
    await open();
    expect(fake.sent("get_manuscript")[0]?.args).toStrictEqual({ id: "m1" });
    expect(fake.sent("get_characters")[0]?.args).toStrictEqual({ manuscriptId: "m1" });
    expect(screen.getByText("Needs Review · 2")).toBeTruthy();
    expect(screen.getByText("Confirmed · 2")).toBeTruthy();
    expect(pendingNames()).toStrictEqual(["Harbour", "Eleanor"]);
    expect(confirmedRows()).toStrictEqual(["Margaret | 7 appearances", "Thomas | 5 appearances · Tom, Tommy"]);
    expect(within(card("Eleanor")).getByText("1 appearance · also: Nell")).toBeTruthy();
    expect([...card("Harbour").querySelectorAll(".cr-snippet")].map((s) => s.textContent)).toStrictEqual([
      '"at the Harbour that morning"',
      '"the Harbour fog"',
    ]);
    expect(screen.getByRole("link", { name: "Tides" })).toBeTruthy();
  });

  it.each([
    [null, "1 appearance", "Added manually"],
    [0, "1 appearance", "Added manually"],
    [1, "1 appearance", "1 appearance"],
    [5, "5 appearances", "5 appearances"],
  ])("%s appearances read %j when pending and %j when confirmed", async (count, pending, confirmed) => {
    await open([
      person("p", "Pending", false, { total_appearances: count }),
      person("c", "Done", true, { total_appearances: count }),
    ]);
    expect(document.querySelector(".cr-pending-meta")?.textContent).toBe(pending);
    expect(document.querySelector(".cr-confirmed-meta")?.textContent).toBe(confirmed);
  });

  it.each([
    ["not JSON", "[oops"],
    ["not a list", '{"a":"b"}'],
    ["an empty text", ""],
  ])("snippets that are %s show none", async (_name, snippets) => {
    await open([person("p", "Pending", false, { context_snippets: snippets })]);
    expect(document.querySelector(".cr-snippets")).toBeNull();
  });

  it("offers no merge while nothing is confirmed, and the empty state with no cast at all", async () => {
    await open([person("p", "Pending", false)]);
    expect(screen.queryByRole("button", { name: "Merge into…" })).toBeNull();
    expect(screen.queryByText(/^Confirmed/)).toBeNull();
    expect(document.querySelector(".empty-state")).toBeNull();
  });

  it("a failed load shows the text, a dash for the title and the empty state", async () => {
    fake.answer("get_manuscript", { error: "Not authenticated" });
    fake.answer("get_characters", { value: CAST });
    renderScreen("/manuscript/:id/characters", <CharactersPage />, "/manuscript/m1/characters");
    expect((await screen.findByRole("alert")).textContent).toContain("Not authenticated");
    expect(screen.getByRole("link", { name: "—" })).toBeTruthy();
    expect(screen.getByText("No characters found")).toBeTruthy();
    expect(screen.getByRole("button", { name: "+ Add character manually" })).toBeTruthy();
  });
});

describe("character review: each command's effect on the screen", () => {
  type Step = (helpers: { card: typeof card; row: typeof row }) => void;
  const added = person("n1", "Quayside", true, { total_appearances: 0, aliases: "Quay", confidence: 1 });
  const addSteps: Step = () => {
    click(document.body, "+ Add character manually");
    fireEvent.change(screen.getByPlaceholderText("e.g. El Chaleco"), { target: { value: "  Quayside " } });
    fireEvent.change(screen.getByPlaceholderText("e.g. El Chaleco Verde, El tipo del chaleco"), {
      target: { value: " Quay " },
    });
    click(document.body, "Add");
  };
  const cases: [string, string, Step, object, unknown, string[], string[], string][] = [
    // name, command, user steps, arguments sent, reply, pending names after, confirmed rows after,
    // where focus goes when the focused control has gone
    [
      "approve",
      "approve_character",
      ({ card }) => click(card("Harbour"), "✓ Approve"),
      { characterId: "p1" },
      null,
      ["Eleanor"],
      ["Margaret | 7 appearances", "Harbour | 3 appearances", "Thomas | 5 appearances · Tom, Tommy"],
      "Eleanor: ✓ Approve",
    ],
    [
      "delete a pending name",
      "delete_character",
      ({ card }) => click(card("Eleanor"), "Delete"),
      { characterId: "p2" },
      null,
      ["Harbour"],
      ["Margaret | 7 appearances", "Thomas | 5 appearances · Tom, Tommy"],
      "heading",
    ],
    [
      "remove a confirmed one",
      "delete_character",
      ({ row }) => click(row("Margaret"), "Delete"),
      { characterId: "c1" },
      null,
      ["Harbour", "Eleanor"],
      ["Thomas | 5 appearances · Tom, Tommy"],
      "Thomas: ✕",
    ],
    [
      "merge",
      "merge_characters",
      ({ card }) => {
        click(card("Harbour"), "Merge into…");
        fireEvent.change(within(card("Harbour")).getByRole("combobox"), { target: { value: "c2" } });
        click(card("Harbour"), "Merge");
      },
      { sourceId: "p1", targetId: "c2" },
      null,
      ["Eleanor"],
      ["Margaret | 7 appearances", "Thomas | 8 appearances · Tom, Tommy"],
      "Eleanor: Merge into…",
    ],
    [
      "add",
      "add_character",
      addSteps,
      { manuscriptId: "m1", name: "Quayside", aliases: "Quay" },
      added,
      ["Harbour", "Eleanor"],
      ["Quayside | Added manually · Quay", "Margaret | 7 appearances", "Thomas | 5 appearances · Tom, Tommy"],
      "+ Add character manually",
    ],
  ];
  const before = {
    pending: ["Harbour", "Eleanor"],
    confirmed: ["Margaret | 7 appearances", "Thomas | 5 appearances · Tom, Tommy"],
  };

  it.each(cases)(
    "%s applies its change on success",
    async (_name, cmd, steps, args, reply, pending, confirmed, focus) => {
      fake.answer(cmd, { value: reply });
      await open();
      steps({ card, row });
      await waitFor(() => expect(fake.sent(cmd)).toHaveLength(1));
      expect(fake.sent(cmd)[0]?.args).toStrictEqual(args);
      await waitFor(() => expect([pendingNames(), confirmedRows()]).toStrictEqual([pending, confirmed]));
      await waitFor(() => expect(focusedPlace()).toBe(focus));
      expect(screen.queryByRole("alert")).toBeNull();
      expect(fake.sent("get_characters")).toHaveLength(1);
    },
  );

  it.each(cases)("%s that fails changes nothing and shows the text", async (_name, cmd, steps) => {
    fake.answer(cmd, { error: `${cmd} failed: database is locked` });
    await open();
    steps({ card, row });
    expect((await screen.findByRole("alert")).textContent).toContain(`${cmd} failed: database is locked`);
    expect(pendingNames()).toStrictEqual(before.pending);
    expect(confirmedRows()).toStrictEqual(before.confirmed);
    fireEvent.click(within(screen.getByRole("alert")).getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("the merge row lists confirmed characters only, and its button waits for a choice", async () => {
    await open();
    click(card("Eleanor"), "Merge into…");
    const select = within(card("Eleanor")).getByRole("combobox");
    expect([...select.querySelectorAll("option")].map((o) => [o.value, o.textContent])).toStrictEqual([
      ["", "Merge into…"],
      ["c1", "Margaret"],
      ["c2", "Thomas"],
    ]);
    expect((within(card("Eleanor")).getByRole("button", { name: "Merge" }) as HTMLButtonElement).disabled).toBe(true);
    click(card("Eleanor"), "Cancel");
    expect(within(card("Eleanor")).getByRole("button", { name: "✓ Approve" })).toBeTruthy();
  });

  it.each([
    ["the merge row", () => click(card("Eleanor"), "Merge into…"), "Eleanor: Merge into…"],
    ["the add form", () => click(document.body, "+ Add character manually"), "+ Add character manually"],
  ])("Escape closes %s and hands focus back to its opener", async (_name, openIt, opener) => {
    await open();
    openIt();
    const inside = document.activeElement as HTMLElement;
    expect(inside.tagName).toMatch(/SELECT|INPUT/);
    fireEvent.keyDown(inside, { key: "Escape" });
    expect(document.querySelector(".cr-merge-row, .cr-add-form")).toBeNull();
    expect(focusedPlace()).toBe(opener);
  });
});

describe("character review: the add form", () => {
  const nameInput = () => screen.getByPlaceholderText<HTMLInputElement>("e.g. El Chaleco");
  const aliasInput = () => screen.getByPlaceholderText<HTMLInputElement>("e.g. El Chaleco Verde, El tipo del chaleco");

  it("cannot submit a blank name and sends blank aliases as null", async () => {
    fake.answer("add_character", { value: person("n", "Ann", true, { total_appearances: 0 }) });
    await open();
    click(document.body, "+ Add character manually");
    expect(document.activeElement).toBe(nameInput());
    fireEvent.change(nameInput(), { target: { value: "   " } });
    const add = screen.getByRole("button", { name: "Add" }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.submit(nameInput().form!);
    expect(fake.sent("add_character")).toHaveLength(0);
    fireEvent.change(nameInput(), { target: { value: "Ann" } });
    fireEvent.change(aliasInput(), { target: { value: "   " } });
    fireEvent.submit(nameInput().form!);
    await waitFor(() =>
      expect(fake.sent("add_character")[0]?.args).toStrictEqual({ manuscriptId: "m1", name: "Ann", aliases: null }),
    );
    // Done: the form closes, and opens empty next time.
    fireEvent.click(await screen.findByRole("button", { name: "+ Add character manually" }));
    expect([nameInput().value, aliasInput().value]).toStrictEqual(["", ""]);
  });

  it("keeps the typed texts when closed by Cancel and after a failed add", async () => {
    let release: (v: unknown) => void = () => {};
    fake.answer("add_character", () => new Promise((_, reject) => (release = reject)));
    await open();
    click(document.body, "+ Add character manually");
    fireEvent.change(nameInput(), { target: { value: "Ann" } });
    fireEvent.change(aliasInput(), { target: { value: "Annie" } });
    click(document.body, "Cancel");
    click(document.body, "+ Add character manually");
    expect([nameInput().value, aliasInput().value]).toStrictEqual(["Ann", "Annie"]);

    click(document.body, "Add");
    const busy = await screen.findByRole("button", { name: "Adding…" });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    await act(async () => release("name cannot be empty"));
    expect(screen.getByRole("alert").textContent).toContain("name cannot be empty");
    expect([nameInput().value, aliasInput().value]).toStrictEqual(["Ann", "Annie"]);
    expect((screen.getByRole("button", { name: "Add" }) as HTMLButtonElement).disabled).toBe(false);
  });
});

describe("character review: the narrator", () => {
  it("wears a badge worded in the interface language", async () => {
    await open(CAST, "first_person", "Thomas", "de");
    expect(document.querySelector(".cr-narrator-badge")?.textContent).toBe("Erzähler");
  });

  const hint = () => document.querySelector(".cr-narrator-hint");
  const badges = () =>
    [...document.querySelectorAll(".cr-narrator-badge")].map(
      (b) => b.closest(".cr-confirmed-row")?.querySelector(".cr-confirmed-name")?.firstChild?.textContent,
    );

  it("is offered only for a first-person manuscript", async () => {
    await open(CAST, "third_person", "Margaret");
    expect(hint()).toBeNull();
    expect(screen.queryByRole("button", { name: "Set narrator" })).toBeNull();
    // The badge follows the name alone.
    expect(badges()).toStrictEqual(["Margaret"]);
  });

  it("is set, moved and cleared through set_narrator, and the screen follows each answer", async () => {
    await open();
    expect(hint()?.textContent).toBe(
      "This manuscript is written in first person. Set the narrator so the AI knows who the protagonist is.",
    );
    expect(screen.getAllByRole("button", { name: "Set narrator" })).toHaveLength(2);

    click(row("Thomas"), "Set narrator");
    await waitFor(() => expect(badges()).toStrictEqual(["Thomas"]));
    expect(fake.sent("set_narrator")[0]?.args).toStrictEqual({ manuscriptId: "m1", narratorName: "Thomas" });
    expect(hint()?.querySelector("strong")?.textContent).toBe("Thomas");
    expect(hint()?.textContent).toBe("This manuscript is written in first person. Narrator: Thomas. Clear");
    const active = within(row("Thomas")).getByRole("button", { name: "★ Narrator" });
    expect([active.className.includes("cr-narrator-active"), active.title]).toStrictEqual([true, "Clear"]);

    click(row("Margaret"), "Set narrator");
    await waitFor(() => expect(badges()).toStrictEqual(["Margaret"]));

    click(row("Margaret"), "★ Narrator");
    await waitFor(() => expect(badges()).toStrictEqual([]));
    expect(fake.sent("set_narrator").map((c) => (c.args as { narratorName: unknown }).narratorName)).toStrictEqual([
      "Thomas",
      "Margaret",
      null,
    ]);

    click(row("Thomas"), "Set narrator");
    await waitFor(() => expect(badges()).toStrictEqual(["Thomas"]));
    click(hint() as HTMLElement, "Clear");
    await waitFor(() => expect(hint()?.querySelector("strong")).toBeNull());
  });

  it("names only an exact match, and keeps the name when its character is removed", async () => {
    await open(CAST, "first_person", "Thomas");
    expect(badges()).toStrictEqual(["Thomas"]);
    click(row("Thomas"), "Delete");
    await waitFor(() => expect(badges()).toStrictEqual([]));
    expect(hint()?.querySelector("strong")?.textContent).toBe("Thomas");
    expect(fake.sent("set_narrator")).toHaveLength(0);
  });

  it("a name that differs only in case marks no row", async () => {
    await open(CAST, "first_person", "thomas");
    expect(badges()).toStrictEqual([]);
  });

  it("a failed change leaves the narrator as it was", async () => {
    fake.answer("set_narrator", { error: "Not authenticated" });
    await open(CAST, "first_person", "Margaret");
    click(row("Margaret"), "★ Narrator");
    expect((await screen.findByRole("alert")).textContent).toContain("Not authenticated");
    expect(badges()).toStrictEqual(["Margaret"]);
  });
});
