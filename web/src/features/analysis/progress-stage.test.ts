import { describe, expect, it } from "vitest";
import type { AnalysisType } from "@/lib/bridge/records";
import { progressStage } from "./progress-stage";

// words, type, second pass 3 begins, chapters of the first and of the last reading batch, of total
const PLANS: [number | null, AnalysisType, number, [number, number], [number, number], number][] = [
  [0, "standard", 28, [1, 4], [1, 4], 4],
  [0, "deep", 42, [1, 4], [1, 4], 4],
  [0, "structural", 42, [1, 4], [1, 4], 4],
  [1, "standard", 28, [1, 4], [1, 4], 4],
  [1, "deep", 42, [1, 4], [1, 4], 4],
  [1, "structural", 42, [1, 4], [1, 4], 4],
  [60_000, "standard", 76, [1, 5], [16, 18], 18],
  [60_000, "deep", 132, [1, 5], [16, 18], 18],
  [60_000, "structural", 132, [1, 5], [16, 18], 18],
  [300_000, "standard", 332, [1, 4], [77, 80], 86],
  [300_000, "deep", 612, [1, 4], [77, 80], 86],
  [300_000, "structural", 612, [1, 4], [77, 80], 86],
  [null, "standard", 76, [1, 5], [16, 18], 18],
  [null, "structural", 132, [1, 5], [16, 18], 18],
];

const PASS2: Record<AnalysisType, string> = {
  standard: "analysis.pass2_label",
  deep: "analysis.pass2_label_deep",
  structural: "analysis.pass2_label_structural",
};
const PASS3: Record<AnalysisType, string> = {
  standard: "analysis.pass3_label",
  deep: "analysis.pass3_label_deep",
  structural: "analysis.pass3_label_structural",
};
const FIRST_SYNTHESIS: Record<AnalysisType, [string, string]> = {
  standard: ["analysis.msg_synth_1", "analysis.msg_synth_2"],
  deep: ["analysis.msg_synth_deep_1", "analysis.msg_synth_deep_2"],
  structural: ["analysis.msg_synth_structural_1", "analysis.msg_synth_structural_2"],
};

const reading = ([start, end]: [number, number], total: number) => ({
  messageKey: "analysis.msg_reading_range",
  values: { start, end, total },
});

describe("progressStage at the pass boundaries", () => {
  it.each(PLANS)("%s words, %s", (words, type, pass3At, first, last, total) => {
    const at = (t: number) => progressStage(t, words, type);
    expect(at(0)).toEqual({
      pass: 1,
      phaseKey: "analysis.pass1_label",
      messageKey: "analysis.msg_mapping",
      values: {},
    });
    expect(at(5).messageKey).toBe("analysis.msg_mapping");
    expect(at(6).messageKey).toBe("analysis.msg_guide");
    expect(at(11)).toMatchObject({ pass: 1, messageKey: "analysis.msg_guide" });
    expect(at(12)).toEqual({ pass: 2, phaseKey: PASS2[type], ...reading(first, total) });
    expect(at(pass3At - 1)).toEqual({ pass: 2, phaseKey: PASS2[type], ...reading(last, total) });
    expect(at(pass3At)).toEqual({ pass: 3, phaseKey: PASS3[type], messageKey: FIRST_SYNTHESIS[type][0], values: {} });
    expect(at(pass3At + 14).messageKey).toBe(FIRST_SYNTHESIS[type][0]);
    expect(at(pass3At + 15).messageKey).toBe(FIRST_SYNTHESIS[type][1]);
  });
});

describe("progressStage within the passes", () => {
  it.each([
    [27, 1, 5],
    [28, 6, 10],
    [43, 6, 10],
    [44, 11, 15],
    [60, 16, 18],
  ])("a standard run of unknown length reads at %s s chapters %s-%s of 18", (t, start, end) => {
    expect(progressStage(t, null, "standard").values).toEqual({ start, end, total: 18 });
  });

  it("names chapters 25-28 of 29 last in a 100,000-word deep run, never 29", () => {
    const named = new Set<number>();
    for (let t = 12; t < 12 + 7 * 30; t++) {
      const { values } = progressStage(t, 100_000, "deep");
      named.add(values.end ?? values.n ?? 0);
    }
    expect(progressStage(12 + 7 * 30 - 1, 100_000, "deep").values).toEqual({ start: 25, end: 28, total: 29 });
    expect(named.has(29)).toBe(false);
  });

  it.each([
    ["standard", 76, ["analysis.msg_synth_1", "analysis.msg_synth_2", "analysis.msg_synth_3", "analysis.msg_synth_1"]],
    [
      "deep",
      132,
      [
        "analysis.msg_synth_deep_1",
        "analysis.msg_synth_deep_2",
        "analysis.msg_synth_2",
        "analysis.msg_synth_3",
        "analysis.msg_synth_deep_1",
      ],
    ],
    [
      "structural",
      132,
      [
        "analysis.msg_synth_structural_1",
        "analysis.msg_synth_structural_2",
        "analysis.msg_synth_structural_3",
        "analysis.msg_synth_3",
        "analysis.msg_synth_structural_1",
      ],
    ],
  ] as [AnalysisType, number, string[]][])("cycles the %s synthesis messages every 15 s", (type, pass3At, messages) => {
    messages.forEach((key, i) => expect(progressStage(pass3At + 15 * i, null, type).messageKey).toBe(key));
  });

  it("opens a resumed 60,000-word standard run at 200 s on its third synthesis message", () => {
    expect(progressStage(200, 60_000, "standard")).toMatchObject({ pass: 3, messageKey: "analysis.msg_synth_3" });
  });
});
