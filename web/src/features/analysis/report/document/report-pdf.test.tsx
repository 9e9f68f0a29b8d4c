// @vitest-environment node
/*
 * Renders whole reports with the bundled faces and reads them back with poppler: the texts must
 * come back out of the PDF exactly (a glyph missing from every face would not), every face must
 * be embedded, and the pages, footers and title must be right.
 */
import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";
import { pdfPages, reportFiles, squash } from "./read-back";
import { type ReportDocumentProps, reportSections } from "./report-document";
import { SAMPLE_PHRASES, sampleReportProps } from "./report-samples";
import { type ReportLanguage, type ReportStrings, reportStrings, reportTypeLabel } from "./report-strings";

const LANGUAGES = Object.keys(reportStrings) as ReportLanguage[];
const TYPES = ["standard", "deep", "structural"] as const;

const writeReport = reportFiles();

interface Read {
  pages: string[];
  info: string;
  fonts: string[];
}

async function renderAndRead(props: ReportDocumentProps, name: string): Promise<Read> {
  const file = await writeReport(props, name);
  const info = execFileSync("pdfinfo", ["-enc", "UTF-8", file], { encoding: "utf8" });
  const fonts = execFileSync("pdffonts", [file], { encoding: "utf8" }).trim().split("\n").slice(2);
  return { pages: pdfPages(file), info, fonts };
}

const infoField = (info: string, name: string) => new RegExp(`^${name}:\\s+(.*)$`, "m").exec(info)?.[1];

const SECTION_LABEL: Record<ReturnType<typeof reportSections>[number], keyof ReportStrings> = {
  overall: "sectionOverall",
  characters: "sectionCharacters",
  timeline: "sectionTimeline",
  plot: "sectionPlot",
  continuity: "sectionContinuity",
  dialogue: "sectionDialogue",
  showTell: "sectionShowTell",
  onTheNose: "sectionOnTheNose",
  pacing: "sectionPacing",
  thematic: "sectionThematic",
  deadWeight: "sectionDeadWeight",
  povBreaks: "sectionPovBreaks",
};

describe.each(LANGUAGES)("a %s report", (language) => {
  const t = reportStrings[language];
  const p = SAMPLE_PHRASES[language];

  it.each(TYPES)("of a %s analysis reads back whole", async (type) => {
    const props = sampleReportProps(language, type);
    const read = await renderAndRead(props, `${language}-${type}`);
    const all = squash(read.pages.join(""));

    const sections = reportSections(props);
    for (const key of sections) expect(all, key).toContain(squash(t[SECTION_LABEL[key]]));
    const phrases = [p.title, p.author, ...p.names, p.chapter(1), p.summary, p.suggestion, `${t.appLabel}`];
    if (type !== "standard") phrases.push(p.quote, p.issue);
    for (const phrase of phrases) expect(all, phrase).toContain(squash(phrase));
    expect(all).toContain(squash(reportTypeLabel(t, type).toUpperCase()));
    expect(all).toContain(squash(t.generated.replace("{{date}}", "")));

    // One page for the header and summary, then one per further section.
    const total = sections.filter((key) => key !== "overall").length + 1;
    expect(read.info).toMatch(new RegExp(`^Pages:\\s+${total}$`, "m"));
    expect(read.pages).toHaveLength(total);
    read.pages.forEach((page, i) => {
      expect(squash(page), `page ${i + 1}`).toMatch(new RegExp(`(^|\\D)${i + 1}/${total}(\\D|$)`));
      expect(squash(page), `page ${i + 1}`).toContain(squash(`Quorvel  ·  ${p.title}`));
    });

    expect(infoField(read.info, "Title")).toBe(`${p.title} – ${reportTypeLabel(t, type)}`);
    expect(infoField(read.info, "Author")).toBe("Quorvel");
    expect(read.fonts.length).toBeGreaterThan(0);
    for (const row of read.fonts) expect(row, row).toMatch(/ yes yes yes /);
  });
});
