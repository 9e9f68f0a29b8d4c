// @vitest-environment node
/*
 * Rendering time of the PDF report under Node, for the rows bench/report-export.bench.ts exports
 * through the page: the sample results and the structural result of a 200,000-word novel
 * (60 chapters, 24 characters, 14 threads, 30 findings per list). A first render includes what the
 * first export of a page pays: loading the faces. The sample reports come first, each first
 * rendered once and then again, as a page's first and second exports are; the novel's renders
 * come after them, in code the samples have warmed. Run: npx vitest bench --run bench/
 */
import { renderToBuffer } from "@react-pdf/renderer";
import { bench, describe } from "vitest";
import { registerFacesFromFiles } from "../src/features/analysis/report/typesetting/node-faces";
import { ReportDocument } from "../src/features/analysis/report/document/report-document";
import { NOVEL_SIZE, sampleReportProps, sampleRow } from "../src/features/analysis/report/document/report-samples";

registerFacesFromFiles();

const english = sampleReportProps("en", "structural", sampleRow("en", "structural", NOVEL_SIZE));
const japanese = sampleReportProps("ja", "structural", sampleRow("ja", "structural", NOVEL_SIZE));
const render = (props: typeof english) => async () => void (await renderToBuffer(<ReportDocument {...props} />));
const once = { iterations: 1, warmupIterations: 0, time: 0 };
const later = { iterations: 5, time: 0 };

for (const type of ["standard", "deep", "structural"]) {
  describe(`sample ${type} report`, () => {
    const props = sampleReportProps("en", type);
    bench("first render", render(props), once);
    bench("second render", render(props), once);
    bench("later renders", render(props), later);
  });
}

describe("structural report of a 200,000-word novel", () => {
  bench("first render", render(english), once);
  bench("later renders", render(english), later);
  bench("first Japanese render (CJK faces loaded)", render(japanese), once);
});
