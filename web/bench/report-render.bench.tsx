// @vitest-environment node
/*
 * Rendering time of the PDF report for the structural result of a 200,000-word novel
 * (60 chapters, 24 characters, 14 threads, 30 findings per list). The first run includes what
 * the first export of a page pays: loading the faces. Run: npx vitest bench --run bench/
 */
import { renderToBuffer } from "@react-pdf/renderer";
import { bench, describe } from "vitest";
import { registerFacesFromFiles } from "../src/features/analysis/report/node-faces";
import { ReportDocument } from "../src/features/analysis/report/report-document";
import { NOVEL_SIZE, sampleReportProps, sampleRow } from "../src/features/analysis/report/report-samples";

registerFacesFromFiles();

const english = sampleReportProps("en", "structural", sampleRow("en", "structural", NOVEL_SIZE));
const japanese = sampleReportProps("ja", "structural", sampleRow("ja", "structural", NOVEL_SIZE));

describe("structural report of a 200,000-word novel", () => {
  bench("first render (faces loaded)", async () => void (await renderToBuffer(<ReportDocument {...english} />)), {
    iterations: 1,
    warmupIterations: 0,
    time: 0,
  });
  bench("later renders", async () => void (await renderToBuffer(<ReportDocument {...english} />)), { iterations: 5, time: 0 });
  bench("first Japanese render (CJK faces loaded)", async () => void (await renderToBuffer(<ReportDocument {...japanese} />)), {
    iterations: 1,
    warmupIterations: 0,
    time: 0,
  });
});
