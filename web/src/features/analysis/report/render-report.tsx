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
import { ReportDocument, type ReportDocumentProps } from "./report-document";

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

/** Lays the report out and writes it; rejects when a face cannot be loaded or the layout fails. */
export function renderReportPdf(props: ReportDocumentProps): Promise<Blob> {
  return pdf(<ReportDocument {...props} />).toBlob();
}
