import { describe, expect, it } from "vitest";
import type { AnalysisType } from "@/lib/bridge/records";
import { nextAvailableType, preferredType } from "./analysis-types";

describe("the type toggle", () => {
  it.each([
    ["standard", ["standard", "deep", "structural"], "deep"],
    ["deep", ["standard", "deep", "structural"], "structural"],
    ["structural", ["standard", "deep", "structural"], "standard"],
    ["structural", ["standard", "structural"], "standard"],
    ["standard", ["standard", "structural"], "structural"],
    // A shown type without a row (its run failed) moves to the first type that has one.
    ["deep", ["standard", "structural"], "standard"],
    ["standard", ["deep"], "deep"],
  ] as [AnalysisType, AnalysisType[], AnalysisType][])("from %s among %j shows %s next", (shown, available, next) => {
    expect(nextAvailableType(shown, available)).toBe(next);
  });

  it.each([
    [["standard", "deep", "structural"], "structural"],
    [["standard", "deep"], "deep"],
    [["standard"], "standard"],
    [[], "standard"],
  ] as [AnalysisType[], AnalysisType][])("opens %j on %s", (available, type) => {
    expect(preferredType(available)).toBe(type);
  });
});
