/*
 * The PDF half of the export, run inside the report worker so the page's thread never pays for
 * the PDF library or the layout. The faces are registered once, when this module first loads;
 * the library fetches each face file from the page's own /assets/ when a report first needs it
 * and keeps it for the life of the worker.
 */
import { Font, pdf } from "@react-pdf/renderer";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { PAGE_FACES } from "./page-faces";
import { registerReportFaces, reportFontStacks } from "./report-faces";
import { ReportDocument } from "./report-document";
import { reportProps } from "./report-props";
import { pickReportStrings, reportLanguage } from "./report-strings";

registerReportFaces(Font, PAGE_FACES);

export interface RenderedReport {
  pdf: Blob;
  /** The analysis type's label in the report's language, for the file name. */
  typeLabel: string;
}

/**
 * Parses the row, lays the report out and writes it. Rejects when a section is not JSON, a
 * face cannot be loaded or the layout fails.
 */
export async function renderReport(manuscript: Manuscript, row: AnalysisCache): Promise<RenderedReport> {
  const props = reportProps(manuscript, row);
  const pdfBlob = await pdf(<ReportDocument {...props} />).toBlob();
  return { pdf: pdfBlob, typeLabel: props.analysisTypeLabel };
}

/** The weights and styles the report sets its body and display texts in. */
const BODY_FACES = [
  { fontWeight: 400, fontStyle: "normal" },
  { fontWeight: 600, fontStyle: "normal" },
  { fontWeight: 400, fontStyle: "italic" },
] as const;
const DISPLAY_FACES = [{ fontWeight: 600, fontStyle: "normal" }] as const;

/**
 * Fetches and reads the faces every report in the language draws its fixed texts with, so the
 * first export finds them loaded. Faces the writer's own text needs on top load with the report.
 */
export async function warmReport(languageCode: string | null): Promise<void> {
  const strings = Object.values(pickReportStrings(languageCode)).join("\n");
  const stacks = reportFontStacks(reportLanguage(languageCode), strings);
  const loads = [
    ...stacks.body.flatMap((fontFamily) => BODY_FACES.map((face) => ({ fontFamily, ...face }))),
    ...stacks.display.flatMap((fontFamily) => DISPLAY_FACES.map((face) => ({ fontFamily, ...face }))),
  ];
  await Promise.all(loads.map((descriptor) => Font.load(descriptor)));
}
