/* The three analysis types: their order on screen, their cost, and how the type toggle moves. */
import type { AnalysisType } from "@/lib/bridge/records";

export const ANALYSIS_TYPES: readonly AnalysisType[] = ["standard", "deep", "structural"];

/** Credits per run, the same the back end charges. */
export const analysisCosts: Readonly<Record<AnalysisType, number>> = { standard: 1, deep: 2, structural: 3 };

/** A stored or remembered type text as one of the three; anything unknown is standard. */
export function asAnalysisType(value: string | null | undefined): AnalysisType {
  return value === "deep" || value === "structural" ? value : "standard";
}

/** The type the toggle shows next: the next available one after `shown`, wrapping around. */
export function nextAvailableType(shown: AnalysisType, available: readonly AnalysisType[]): AnalysisType {
  if (available.length === 0) return shown;
  const at = available.indexOf(shown);
  if (at < 0) return available[0] as AnalysisType;
  return available[(at + 1) % available.length] as AnalysisType;
}

/** The type the screen opens on: the most thorough one that has a result. */
export function preferredType(available: readonly AnalysisType[]): AnalysisType {
  if (available.includes("structural")) return "structural";
  return available.includes("deep") ? "deep" : "standard";
}
