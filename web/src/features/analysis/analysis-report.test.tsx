import { fireEvent, render, screen, within } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { describe, expect, it, vi } from "vitest";
import type { AnalysisCache, AnalysisType } from "@/lib/bridge/records";
import { createI18n } from "@/lib/i18n/i18n";
import { AnalysisReport, type AnalysisReportProps } from "./analysis-report";
import { analysisRow } from "./test-rows";

function renderReport(cache: AnalysisCache, props: Partial<AnalysisReportProps> = {}, language: "en" | "de" = "en") {
  const onRunDeep = vi.fn();
  render(
    <I18nextProvider i18n={createI18n(language)}>
      <AnalysisReport
        cache={cache}
        onRunDeep={onRunDeep}
        deepAlreadyExists={false}
        structuralAlreadyExists={false}
        {...props}
      />
    </I18nextProvider>,
  );
  return { onRunDeep };
}

const headings = () => screen.queryAllByRole("heading").map((h) => h.textContent);

describe("AnalysisReport sections by type", () => {
  it.each([
    ["standard", ["Characters · 1"]],
    [
      "deep",
      [
        "Characters · 1",
        "Continuity Errors · 1",
        "Dialogue Voices · 1",
        "Show vs. Tell · 1",
        "On-the-nose Dialogue · 0",
      ],
    ],
    [
      "structural",
      [
        "Characters · 1",
        "Dialogue Voices · 1",
        "Pacing Map",
        "Thematic Analysis",
        "Dead Weight Scenes · 1",
        "POV Breaks · 0",
      ],
    ],
    ["something else", ["Characters · 1"]],
  ])("a %s row", (type, expected) => {
    renderReport(analysisRow(type as AnalysisType));
    expect(headings()).toEqual(expected);
    expect(screen.getByText("Analysis Summary")).toBeTruthy();
    expect(screen.getByText("Timeline & Structure")).toBeTruthy();
    expect(screen.getByText("Plot Threads")).toBeTruthy();
  });

  it("draws an always-shown finding section with its empty text and possible findings", () => {
    renderReport(analysisRow("deep", { continuity_errors: JSON.stringify({ possible: ["The tide times"] }) }));
    const section = screen.getByRole("heading", { name: "Continuity Errors · 0" }).closest("section") as HTMLElement;
    expect(within(section).getByText("No continuity errors detected.")).toBeTruthy();
    expect(within(section).getByText("Worth a closer look")).toBeTruthy();
    expect(within(section).getByText("The tide times")).toBeTruthy();
  });

  it("leaves out an empty dialogue list, empty sections and empty panels", () => {
    renderReport(
      analysisRow("deep", {
        dialogue_analysis: "[]",
        character_analyses: null,
        full_report: "",
        timeline_analysis: null,
        plot_thread_analysis: '{"threads": []}',
      }),
    );
    expect(headings()).toEqual(["Continuity Errors · 1", "Show vs. Tell · 1", "On-the-nose Dialogue · 0"]);
    expect(screen.queryByText("Analysis Summary")).toBeNull();
    expect(document.querySelector(".analysis-grid")).toBeNull();
  });

  it("shows a finding card's chapter, quote, issue and suggestion; a dead-weight card its scene", () => {
    renderReport(analysisRow("structural"));
    expect(screen.getByText("The kitchen").className).toBe("analysis-finding-scene");
    renderReport(analysisRow("deep"));
    const card = screen.getByText("Continuity 1").closest(".analysis-finding") as HTMLElement;
    expect(within(card).getByText('"A line from Continuity 1"')).toBeTruthy();
    expect(within(card).getByText("An issue in Continuity 1")).toBeTruthy();
    expect(within(card).getByText("A fix for Continuity 1")).toBeTruthy();
  });
});

describe("AnalysisReport cards", () => {
  it("keeps the summary's line breaks and dates it in the interface language", () => {
    renderReport(analysisRow("standard"), {}, "de");
    expect(document.querySelector(".analysis-overall-text")?.textContent).toBe("The standard summary.\nSecond line.");
    expect(document.querySelector(".analysis-meta")?.textContent).toMatch(/März 2026/);
  });

  it("marks open and resolved threads and says where they end", () => {
    renderReport(
      analysisRow("standard", {
        plot_thread_analysis: JSON.stringify({
          threads: [
            { name: "A", introduced: "Ch 1", resolved: "Ch 3" },
            { name: "B", introduced: "Ch 2", resolved: "UNRESOLVED" },
            { name: "C", introduced: "Ch 2" },
          ],
        }),
      }),
    );
    const threads = [...document.querySelectorAll(".analysis-thread")].map((thread) => [
      thread.querySelector(".analysis-thread-badge")?.className,
      thread.querySelector(".analysis-thread-meta")?.textContent,
    ]);
    expect(threads).toEqual([
      ["analysis-thread-badge badge-resolved", "Introduced: Ch 1 · Resolved: Ch 3"],
      ["analysis-thread-badge badge-open", "Introduced: Ch 2"],
      ["analysis-thread-badge badge-resolved", "Introduced: Ch 2"],
    ]);
  });

  it.each([
    [1, "1 scene · Chapter 1 → Chapter 2"],
    [0, "0 scenes · Chapter 1 → Chapter 2"],
    [2, "2 scenes · Chapter 1 → Chapter 2"],
  ])("a character in %s scenes", (count, meta) => {
    renderReport(
      analysisRow("standard", {
        character_analyses: JSON.stringify([
          { name: "M", scene_count: count, first_appearance: "Chapter 1", last_appearance: "Chapter 2" },
        ]),
      }),
    );
    expect(document.querySelector(".analysis-char-meta")?.textContent).toBe(meta);
  });

  it("opens a character card on a click and closes it on the next", () => {
    renderReport(analysisRow("standard"));
    const card = screen.getByText("Margaret").closest(".analysis-char-card") as HTMLElement;
    expect(within(card).queryByText("Her age shifts by a year.")).toBeNull();
    expect(within(card).getByText("▼")).toBeTruthy();
    fireEvent.click(card);
    expect(within(card).getByText("Her age shifts by a year.")).toBeTruthy();
    expect([...card.querySelectorAll(".analysis-rel-tag")].map((tag) => tag.textContent)).toEqual([
      "Thomas",
      "Eleanor",
    ]);
    expect(within(card).getByText("▲")).toBeTruthy();
    fireEvent.click(card);
    expect(within(card).queryByText("Her age shifts by a year.")).toBeNull();
  });

  it("opens a dialogue voice card to its sample quotes", () => {
    renderReport(analysisRow("deep"));
    const card = screen.getByText("Thomas").closest(".analysis-char-card") as HTMLElement;
    fireEvent.keyDown(card, { key: "Enter" });
    expect(within(card).getByText('"Not now."')).toBeTruthy();
    expect(within(card).getByText("Sample quotes")).toBeTruthy();
  });

  it("draws the pacing map's tension, flags and notes", () => {
    renderReport(analysisRow("structural"));
    const rows = [...document.querySelectorAll(".analysis-pacing-row")].map((row) => [
      row.className,
      row.querySelector(".analysis-pacing-flag")?.textContent ?? null,
      row.querySelector(".analysis-pacing-tension")?.textContent,
    ]);
    expect(rows).toEqual([
      ["analysis-pacing-row tension-high", null, "High"],
      ["analysis-pacing-row tension-low", "rush", "Low"],
    ]);
  });

  it("names a known theme presence and shows an unknown one as it is", () => {
    renderReport(analysisRow("structural"));
    const presences = [...document.querySelectorAll(".analysis-theme-presence")].map((p) => p.textContent);
    expect(presences).toEqual(["Dominant theme", "central"]);
    expect(screen.getByText("Chapter 1, Chapter 2")).toBeTruthy();
  });

  it("reads members of the wrong kind as empty instead of failing", () => {
    renderReport(
      analysisRow("structural", {
        character_analyses: JSON.stringify([
          { name: { first: "M" }, scene_count: "three", key_relationships: "Thomas" },
        ]),
        pacing_map: JSON.stringify([{ chapter: 3, tension: "extreme", flag: "Sag" }]),
        thematic_analysis: JSON.stringify({ themes: "none" }),
      }),
    );
    expect(screen.getByRole("heading", { name: "Characters · 1" })).toBeTruthy();
    expect(document.querySelector(".analysis-pacing-row")?.textContent).toBe("3rushLow");
  });
});

describe("the deep offer", () => {
  it.each([
    ["offered under a recommended standard result", "standard", true, {}, true],
    ["not offered without the recommendation", "standard", false, {}, false],
    ["not offered once a deep result exists", "standard", true, { deepAlreadyExists: true }, false],
    ["not offered once a structural result exists", "standard", true, { structuralAlreadyExists: true }, false],
    ["not offered under a deep result", "deep", true, {}, false],
  ])("is %s", (_, type, recommended, props, offered) => {
    const { onRunDeep } = renderReport(analysisRow(type as AnalysisType, { deep_recommended: recommended }), props);
    const button = screen.queryByRole("button", { name: "✦ Run Deep Analysis" });
    expect(button !== null).toBe(offered);
    if (button) {
      expect(
        document.querySelector(".analysis-report")?.lastElementChild?.classList.contains("analysis-deep-offer"),
      ).toBe(true);
      fireEvent.click(button);
      expect(onRunDeep).toHaveBeenCalledOnce();
    }
  });
});
