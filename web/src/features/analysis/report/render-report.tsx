/*
 * The PDF half of the export, loaded by import() on the first export so the page's start-up
 * never pays for the PDF library. The faces are registered once, when this module first loads;
 * the library fetches each face file from the page's own /assets/ when a report first needs it
 * and keeps it for the life of the page.
 */
import { Font, pdf } from "@react-pdf/renderer";
import charterBoldItalic from "@charter-ttf/charter_bold_italic.ttf?url";
import charterBold from "@charter-ttf/charter_bold.ttf?url";
import charterItalic from "@charter-ttf/charter_italic.ttf?url";
import charterRegular from "@charter-ttf/charter_regular.ttf?url";
import fraunces600 from "@report-fonts/fraunces-600.ttf?url";
import notoSerifJp from "@report-fonts/noto-serif-jp.otf?url";
import notoSerifKr from "@report-fonts/noto-serif-kr.otf?url";
import notoSerifSc from "@report-fonts/noto-serif-sc.otf?url";
import ptSerif400Italic from "@report-fonts/pt-serif-400-italic.ttf?url";
import ptSerif400 from "@report-fonts/pt-serif-400.ttf?url";
import ptSerif700Italic from "@report-fonts/pt-serif-700-italic.ttf?url";
import ptSerif700 from "@report-fonts/pt-serif-700.ttf?url";
import symbols from "@report-fonts/report-symbols.ttf?url";
import { registerReportFaces } from "./report-faces";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { ReportDocument } from "./report-document";
import { reportProps } from "./report-props";

registerReportFaces(Font, {
  charterRegular,
  charterBold,
  charterItalic,
  charterBoldItalic,
  fraunces600,
  symbols,
  ptSerif400,
  ptSerif700,
  ptSerif400Italic,
  ptSerif700Italic,
  notoSerifSc,
  notoSerifJp,
  notoSerifKr,
});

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
