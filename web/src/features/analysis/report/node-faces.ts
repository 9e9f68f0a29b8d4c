/* The report faces registered from the build's font files, for rendering reports under Node (tests, benchmark). */
import { join } from "node:path";
import { Font } from "@react-pdf/renderer";
import { CHARTER_TTF_DIR, convertCharter } from "../../../../charter-ttf";
import { buildReportFonts, reportFontPath } from "../../../../report-fonts";
import { registerReportFaces } from "./report-faces";

export function registerFacesFromFiles(): void {
  convertCharter();
  buildReportFonts();
  const charter = (face: string) => join(CHARTER_TTF_DIR, `${face}.ttf`);
  registerReportFaces(Font, {
    charterRegular: charter("charter_regular"),
    charterBold: charter("charter_bold"),
    charterItalic: charter("charter_italic"),
    charterBoldItalic: charter("charter_bold_italic"),
    fraunces600: reportFontPath("fraunces600"),
    symbols: reportFontPath("symbols"),
    ptSerif400: reportFontPath("ptSerif400"),
    ptSerif700: reportFontPath("ptSerif700"),
    ptSerif400Italic: reportFontPath("ptSerif400Italic"),
    ptSerif700Italic: reportFontPath("ptSerif700Italic"),
    notoSerifSc: reportFontPath("notoSerifSc"),
    notoSerifJp: reportFontPath("notoSerifJp"),
    notoSerifKr: reportFontPath("notoSerifKr"),
  });
}
