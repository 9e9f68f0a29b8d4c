/* Manuscripts for the end-to-end roads: the sample written as a Word file and imported. */
import type { Page, TestInfo } from "@playwright/test";
import { type DocxParagraph, SAMPLE_MANUSCRIPT, writeDocx } from "./docx";
import type { Host } from "./host";

export interface ImportedManuscript {
  id: string;
  title: string;
  word_count: number | null;
}

/** Writes the paragraphs as a .docx in the test's own output folder and gives its path. */
export function sampleDocx(
  testInfo: TestInfo,
  name = "harbour.docx",
  paragraphs: DocxParagraph[] = SAMPLE_MANUSCRIPT,
): string {
  const path = testInfo.outputPath(name);
  writeDocx(path, paragraphs);
  return path;
}

/** Imports straight through the back end (no name verification: every name stays pending). */
export async function importDirectly(host: Host, path: string): Promise<ImportedManuscript> {
  const response = await host.invoke("import_manuscript", { filePath: path });
  if (!response.ok) throw new Error(`import failed: ${await response.text()}`);
  return (await response.json()) as ImportedManuscript;
}

/** Calls a command and gives its JSON reply, failing on a refused call. */
export async function backEnd<T>(host: Host, cmd: string, args: object = {}): Promise<T> {
  const response = await host.invoke(cmd, args);
  if (!response.ok) throw new Error(`${cmd} failed: ${await response.text()}`);
  return (await response.json()) as T;
}

/** Leaves the library and comes back, so it reads the list afresh. */
export async function reopenLibrary(page: Page): Promise<void> {
  // The first top-bar link is Settings, in any language.
  await page.locator(".topbar-nav .topbar-link").first().click();
  await page.locator(".topbar-logo").click();
  await page.locator(".topbar-back").waitFor({ state: "detached" });
}
