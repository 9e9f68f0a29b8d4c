/*
 * The PDF half of the export, run inside the report worker so the page's thread never pays for
 * the PDF library or the layout. The faces are registered once, when this module first loads;
 * the library fetches each face file from the page's own /assets/ when a report first needs it
 * and keeps it for the life of the worker.
 */
import { Document, Font, Page, Text, View, pdf } from "@react-pdf/renderer";
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import { PAGE_FACES } from "../typesetting/page-faces";
import { reportFontStacks } from "../typesetting/font-stacks";
import { registerReportFaces } from "../typesetting/report-faces";
import { ReportDocument, marksFor } from "../document/report-document";
import { reportProps } from "../document/report-props";
import { pickReportStrings, reportLanguage } from "../document/report-strings";
import { reportStyles } from "../document/report-styles";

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

/** Enough text for the layout code to run long enough to be compiled, yet a small part of a report's time. */
const WARM_PAGES = 3;

/**
 * Readies the worker for the first export of a report in the language: fetches and reads the
 * faces every such report draws its fixed texts with, then, unless `stillIdle` says an export
 * has come meanwhile (it would wait for this), lays out and writes a few pages in the report's
 * styles and drops them, so the layout engine is loaded and its code compiled by the first export.
 */
export async function warmReport(languageCode: string | null, stillIdle: () => boolean): Promise<void> {
  const strings = pickReportStrings(languageCode);
  const texts = Object.values(strings);
  const marks = marksFor(languageCode, "");
  const stacks = reportFontStacks(reportLanguage(languageCode), [...texts, marks.dot, marks.arrow].join("\n"));
  await Promise.all([
    ...stacks.body.flatMap((fontFamily) => BODY_FACES.map((face) => Font.load({ fontFamily, ...face }))),
    ...stacks.display.flatMap((fontFamily) => DISPLAY_FACES.map((face) => Font.load({ fontFamily, ...face }))),
  ]);
  if (!stillIdle()) return;
  const s = reportStyles(stacks);
  const pages = Array.from({ length: WARM_PAGES }, (_, i) => (
    <Page key={i} size="A4" style={s.page}>
      <View style={s.header}>
        <Text style={s.headerAppLabel}>{strings.appLabel}</Text>
        <Text style={s.headerTitle}>{strings.typeStandard}</Text>
        <Text style={s.headerMeta}>{strings.generated}</Text>
      </View>
      <Text style={s.sectionLabel}>{strings.sectionOverall}</Text>
      <Text style={s.overallText}>{texts.join(" ")}</Text>
      <View style={s.threadHeader}>
        <Text style={s.threadName}>{strings.sectionPlot}</Text>
        <Text style={s.badgeOpen}>{strings.badgeOpen}</Text>
      </View>
      <View style={s.quoteBlock}>
        <Text style={s.quoteText}>{texts.join(" ")}</Text>
      </View>
      <View style={s.footer} fixed>
        <Text style={s.footerText} render={({ pageNumber, totalPages }) => `${pageNumber} / ${totalPages}`} />
      </View>
    </Page>
  ));
  await pdf(<Document>{pages}</Document>).toBlob();
}
