/* What a report is made of: the parsed row, the string set of the manuscript's language, the type's label. */
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { parseAnalysisCache } from "../../parse-analysis-cache";
import type { ReportDocumentProps } from "./report-document";
import { pickReportStrings, reportTypeLabel } from "./report-strings";

/** Throws the JSON reader's error when a section of the row is not JSON. */
export function reportProps(manuscript: Manuscript, row: AnalysisCache): ReportDocumentProps {
  const parsed = parseAnalysisCache(row);
  const strings = pickReportStrings(manuscript.language_code);
  return {
    ...parsed,
    manuscript,
    analysisType: row.analysis_type,
    analysisTypeLabel: reportTypeLabel(strings, row.analysis_type),
    generatedAt: row.generated_at,
    strings,
  };
}
