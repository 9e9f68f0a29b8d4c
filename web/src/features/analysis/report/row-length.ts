/* The size of an analysis, which the time and work of its report follow. */
import type { AnalysisCache } from "@/lib/bridge/records";

/** Characters of text in the row's sections. */
export function rowTextLength(row: AnalysisCache): number {
  return Object.values(row).reduce((sum, value) => sum + (typeof value === "string" ? value.length : 0), 0);
}
