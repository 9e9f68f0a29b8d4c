// @vitest-environment node
/*
 * The face each grapheme cluster is drawn in, over generated texts of every script a report
 * holds, composed and decomposed, with emoji sequences and characters no face has, in every
 * report language: the stack is the report's own, followed by the library's Helvetica, as the
 * library builds it, and the faces are the bundled files. The substitution is the one the
 * library's layout imports.
 */
import { Font } from "@react-pdf/renderer";
import { fontSubstitution } from "@react-pdf/textkit";
import fc from "fast-check";
import { beforeAll, describe, expect, it } from "vitest";
import { registerFacesFromFiles } from "./node-faces";
import { reportFontStacks } from "./font-stacks";
import { FAMILY } from "./report-faces";
import { type ReportLanguage, reportStrings } from "../document/report-strings";

const LANGUAGES = Object.keys(reportStrings) as ReportLanguage[];

interface LoadedFace {
  postscriptName?: string;
  unitsPerEm: number;
  hasGlyphForCodePoint?: (codePoint: number) => boolean;
}

const segmenter = new Intl.Segmenter(undefined, { granularity: "grapheme" });
const clustersOf = (text: string) => Array.from(segmenter.segment(text), ({ index, segment }) => ({ index, segment }));
const codePoints = (text: string) => Array.from(text, (char) => char.codePointAt(0)!);
const pick = (from: string) => fc.constantFrom(...Array.from(from));
const range = (first: number, last: number) =>
  fc.integer({ min: first, max: last }).map((cp) => String.fromCodePoint(cp));

/** A base with up to three marks of its script (most Latin ones have no composed form). */
const marked = (bases: fc.Arbitrary<string>, marks: fc.Arbitrary<string>, max = 3) =>
  fc.tuple(bases, fc.array(marks, { maxLength: max })).map(([base, m]) => base + m.join(""));

const latin = marked(fc.oneof(pick("aeiouqsxyzAEQ"), pick("çéñøßþāčęğıłőšžơưđ"), pick("ảễịộụ")), range(0x300, 0x36f));
const greek = marked(pick("αβγδεηθιλμνξοπρστυφχψωΩΔ"), pick("\u0301\u0308\u0313\u0314\u0342\u0345"), 2);
const cyrillic = marked(pick("абвгдеёжзийклмнопрстуфхцчшщыэюяЖЯ"), pick("\u0301\u0300\u0306\u0308"), 1);
const hebrew = marked(pick("אבגדהוזחטיכלמנסעפצקרשת"), range(0x5b0, 0x5bc), 2);
const arabic = marked(pick("ابتثجحخدذرزسشصضطظعغفقكلمنهوي"), range(0x64b, 0x652), 2);
const thai = marked(
  pick("กขคงจฉชซญดตถทธนบปผพฟภมยรลวศสหอฮ"),
  pick("\u0e31\u0e34\u0e35\u0e36\u0e37\u0e38\u0e39\u0e48\u0e49\u0e4a\u0e4b"),
  2,
);
const devanagari = fc
  .tuple(pick("कखगघचछजझटठडढतथदधनपफबभमयरलवशषसह"), pick("कतयरवष"), pick("ािीुूेैोौंः"))
  .map(([a, b, matra]) => `${a}\u094d${b}${matra}`);
const hangul = range(0xac00, 0xd7a3);
const kana = fc.oneof(range(0x3041, 0x3096), range(0x30a1, 0x30fa), pick("ー・「」『』（）。、"));
const han = fc.oneof(range(0x4e00, 0x9fff), pick("𠀋𠮷𪚲𩸽"), range(0x3400, 0x4dbf));
const emoji = fc.oneof(
  range(0x1f600, 0x1f64f),
  fc.tuple(pick("👍👋🙌👏✋🏃"), range(0x1f3fb, 0x1f3ff)).map(([base, tone]) => base + tone),
  pick("❤☺✈☀⚠✔").map((base) => `${base}\ufe0f`),
  pick("0123456789#*").map((key) => `${key}\ufe0f\u20e3`),
  fc.array(pick("👨👩👧👦"), { minLength: 2, maxLength: 4 }).map((people) => people.join("\u200d")),
  fc.constantFrom("🇯🇵", "🇩🇪", "🇰🇷", "🇨🇳", "🏳️‍🌈", "🏴󠁧󠁢󠁳󠁣󠁴󠁿", "🥰", "🫠"),
);
/** Characters no bundled face has: private use, unassigned, a script nothing is bundled for. */
const uncovered = fc.oneof(
  range(0xe000, 0xf8ff),
  pick("\u0378\u0379\u{50000}\u{10fffd}"),
  range(0x1200, 0x1248),
  range(0x13a0, 0x13f4),
);
const punctuation = pick(" ,.;:!?-–—“”‘’«»()…·→");

const cluster = fc.oneof(
  { weight: 4, arbitrary: latin },
  { weight: 3, arbitrary: emoji },
  ...[kana, han, punctuation].map((arbitrary) => ({ weight: 2, arbitrary })),
  ...[greek, cyrillic, hebrew, arabic, thai, devanagari, hangul, uncovered].map((arbitrary) => ({
    weight: 1,
    arbitrary,
  })),
);

/** A text and the lengths, in clusters, of the library's runs (one per style) it is split into. */
const text = fc.record({
  language: fc.constantFrom(...LANGUAGES),
  clusters: fc.array(cluster, { minLength: 1, maxLength: 30 }),
  form: fc.constantFrom("NFC", "NFD"),
  cuts: fc.array(fc.nat(), { maxLength: 3 }),
  weight: fc.constantFrom(400, 700),
});

async function loaded(fontFamily: string, fontWeight: number): Promise<LoadedFace> {
  await Font.load({ fontFamily, fontWeight, fontStyle: "normal" });
  return Font.getFont({ fontFamily, fontWeight, fontStyle: "normal" })!.data as LoadedFace;
}

const bundled = (face: LoadedFace | undefined): face is LoadedFace =>
  typeof face?.hasGlyphForCodePoint === "function" && !/Helvetica|Times|Courier/.test(face.postscriptName ?? "");
const hasAll = (face: LoadedFace, cluster: string) => codePoints(cluster).every((cp) => face.hasGlyphForCodePoint!(cp));

interface ChosenRun {
  start: number;
  end: number;
  attributes: { font: LoadedFace[] };
}

/** The report's stack for `string`, the library's Helvetica last, as its layout builds it. */
async function stackFor(language: ReportLanguage, string: string, weight = 400) {
  const families = reportFontStacks(language, string).body;
  return { families, stack: await Promise.all([...families, "Helvetica"].map((family) => loaded(family, weight))) };
}

/** The library's font substitution over `string`, split into runs at `bounds`. */
function substitute(string: string, bounds: number[], stack: LoadedFace[]): ChosenRun[] {
  const runs = bounds.slice(1).map((end, i) => ({ start: bounds[i]!, end, attributes: { font: stack, fontSize: 10 } }));
  return fontSubstitution()({ string, runs } as never).runs as unknown as ChosenRun[];
}

describe("the face of each cluster", () => {
  beforeAll(() => registerFacesFromFiles());

  it.each([
    ["zh", "q\u0303", "NotoSerif-Regular"],
    ["ja", "x\u0304\u0301", "NotoSerif-Regular"],
    ["ko", "s\u0329\u0300", "NotoSerif-Regular"],
    ["en", "👍🏽", "Symbola"],
    ["ru", "👨‍👩‍👧", "Symbola"],
    ["ja", "1️⃣", "Symbola"],
    ["zh", "❤️", "Symbola"],
    ["de", "🇩🇪", "Symbola"],
    ["en", "\u{e000}", "CharterRegular"],
    ["ja", "🫠", "NotoSerifCJKjp-Regular"],
    ["ko", "\u0378", "NotoSerifCJKkr-Regular"],
  ] as const)("in %s draws %j in %s", async (language, cluster, face) => {
    const { stack } = await stackFor(language, cluster);
    const chosen = substitute(cluster, [0, cluster.length], stack);
    expect(chosen.map((run) => [run.start, run.end, run.attributes.font[0]!.postscriptName])).toEqual([
      [0, cluster.length, face],
    ]);
  });

  it("has every code point of the cluster when a face of the stack has them, and is always a bundled face", async () => {
    const every = new Map<number, LoadedFace[]>();
    for (const weight of [400, 700])
      every.set(weight, await Promise.all(Object.values(FAMILY).map((family) => loaded(family, weight))));

    await fc.assert(
      fc.asyncProperty(text, async ({ language, clusters, form, cuts, weight }) => {
        const string = clusters.join("").normalize(form);
        const { families, stack } = await stackFor(language, string, weight);
        // The library's runs, each starting at a cluster.
        const starts = clustersOf(string).map(({ index }) => index);
        const bounds = [...new Set([0, ...cuts.map((n) => starts[n % starts.length]!), string.length])].sort(
          (a, b) => a - b,
        );
        const chosen = substitute(string, bounds, stack);
        // A chosen run never starts before a run of the text does and ends inside it: the library
        // merges runs in the order they start, and the text's own stack would win.
        for (const run of chosen)
          for (const start of bounds)
            expect(start <= run.start || start >= run.end, `${run.start}-${run.end}`).toBe(true);

        for (const { index, segment } of clustersOf(string)) {
          const run = chosen.find((r) => r.start <= index && index + segment.length <= r.end);
          const label = `${JSON.stringify(segment)} in ${language} (${families.join(", ")})`;
          expect(run, `${label} lies in one run`).toBeDefined();
          const face = run!.attributes.font[0];
          expect(bundled(face), `${label} drawn in ${face?.postscriptName}`).toBe(true);
          if (stack.some((f) => bundled(f) && hasAll(f, segment)))
            expect(hasAll(face!, segment), `${label} drawn in ${face!.postscriptName}`).toBe(true);
          // The stack holds a face for every cluster some bundled face can draw whole (a face's
          // private-use glyphs are its own, not a writer's character).
          const privateUse = /\p{Co}/u.test(segment);
          if (!privateUse && every.get(weight)!.some((f) => bundled(f) && hasAll(f, segment)))
            expect(hasAll(face!, segment), `${label}: no face of the stack has it`).toBe(true);
        }
      }),
      { seed: 3232, numRuns: 300 },
    );
  });
});
