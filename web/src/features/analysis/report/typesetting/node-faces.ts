/* The report faces registered from the build's font files, for rendering reports under Node (tests, benchmark). */
import { join } from "node:path";
import { Font } from "@react-pdf/renderer";
import { CHARTER_TTF_DIR, convertCharter } from "./build/charter-ttf";
import { type FontId, REPORT_FONT_FILES, buildReportFonts, reportFontPath } from "./build/report-fonts";
import { registerReportFaces } from "./report-faces";

export function registerFacesFromFiles(): void {
  convertCharter();
  buildReportFonts();
  const charter = (face: string) => join(CHARTER_TTF_DIR, `${face}.ttf`);
  const built = Object.fromEntries((Object.keys(REPORT_FONT_FILES) as FontId[]).map((id) => [id, reportFontPath(id)]));
  registerReportFaces(Font, {
    charterRegular: charter("charter_regular"),
    charterBold: charter("charter_bold"),
    charterItalic: charter("charter_italic"),
    charterBoldItalic: charter("charter_bold_italic"),
    ...(built as Record<FontId, string>),
  });
}
