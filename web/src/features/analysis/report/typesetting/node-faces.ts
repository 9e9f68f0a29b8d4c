/* The report faces registered from the build's font files, for rendering reports under Node (tests, benchmark). */
import { Font } from "@react-pdf/renderer";
import { buildReportFonts, reportFacePaths } from "./build/report-fonts";
import { registerReportFaces } from "./report-faces";

export function registerFacesFromFiles(): void {
  buildReportFonts();
  registerReportFaces(Font, reportFacePaths());
}
