// @vitest-environment node
/*
 * Rendering time of the PDF report under Node, for the rows bench/report-export.bench.ts exports
 * through the page: the sample results and the structural result of a 200,000-word novel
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
const render = (props: typeof english) => async () => void (await renderToBuffer(<ReportDocument {...props} />));
const once = { iterations: 1, warmupIterations: 0, time: 0 };

describe("structural report of a 200,000-word novel", () => {
  bench("first render (faces loaded)", render(english), once);
  bench("later renders", render(english), { iterations: 5, time: 0 });
  bench("first Japanese render (CJK faces loaded)", render(japanese), once);
});

describe("sample reports, later renders", () => {
  for (const type of ["standard", "deep", "structural"]) {
    bench(`sample ${type}`, render(sampleReportProps("en", type)), { iterations: 5, time: 0 });
  }
});
