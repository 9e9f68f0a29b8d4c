/* Reports rendered to PDF files under Node and read back with poppler, for the tests. */
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { renderToBuffer } from "@react-pdf/renderer";
import { afterAll, beforeAll } from "vitest";
import { registerFacesFromFiles } from "../typesetting/node-faces";
import { ReportDocument, type ReportDocumentProps } from "./report-document";

/**
 * Registers the faces and a temporary folder for the calling test file; gives the function that
 * writes a report into that folder as `<name>.pdf` and answers the file's path.
 */
export function reportFiles(): (props: ReportDocumentProps, name: string) => Promise<string> {
  let dir = "";
  beforeAll(() => {
    registerFacesFromFiles();
    dir = mkdtempSync(join(tmpdir(), "quorvel-report-"));
  });
  afterAll(() => rmSync(dir, { recursive: true, force: true }));
  return async (props, name) => {
    const file = join(dir, `${name}.pdf`);
    writeFileSync(file, await renderToBuffer(<ReportDocument {...props} />));
    return file;
  };
}

/** The file's pages as poppler reads them. */
export function pdfPages(file: string): string[] {
  return execFileSync("pdftotext", ["-enc", "UTF-8", file, "-"], { encoding: "utf8" }).split("\f").slice(0, -1);
}

/** Text without white space: letter spacing, line breaks and justification make poppler's spaces unreliable. */
export const squash = (text: string) => text.replace(/\s+/gu, "");
