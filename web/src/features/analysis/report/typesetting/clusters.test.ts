/*
 * Cluster bounds against the segmenter: over texts mixing the characters that join clusters in
 * ways easy to miss with any code point, and for every code point the quick path takes as a
 * cluster of its own.
 */
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { clusterCount, clusterFinder, clusterStarts } from "./clusters";

const segmenter = new Intl.Segmenter(undefined, { granularity: "grapheme" });
const clustersOf = (text: string) => Array.from(segmenter.segment(text), ({ index, segment }) => ({ index, segment }));
const pick = (from: string) => fc.constantFrom(...Array.from(from));

describe("cluster starts", () => {
  // Code points that join clusters in ways easy to miss, beside any at all.
  const joining = pick(
    "\u0301\u094d\u0e33\u0eb3\uff9e\u200c\u200d\ufe0f\u20e3\u0600\u{110bd}\u{11a84}\r\n\u1100\u1161\u11a8\uac00\u{1f1ef}\u{1f1f5}\u{1f3fd}\u{e0067}\u{e007f}👍ｶaक",
  );
  const anyCodePoint = fc.integer({ min: 0, max: 0x10ffff }).filter((cp) => cp < 0xd800 || cp > 0xdfff);

  it("are where the text's grapheme clusters start, segmented or not, also asked from any code point", () => {
    fc.assert(
      fc.property(
        fc.array(
          fc.oneof(
            joining,
            anyCodePoint.map((cp) => String.fromCodePoint(cp)),
          ),
          { maxLength: 12 },
        ),
        (chars) => {
          const text = chars.join("");
          const clusters = clustersOf(text);
          expect(clusterStarts(text)).toEqual([...clusters.map(({ index }) => index), text.length]);
          expect(clusterCount(text)).toBe(clusters.length);
          const clusterAt = clusterFinder(text);
          for (const { index, segment } of clusters) {
            for (let at = index; at < index + segment.length; at += text.codePointAt(at)! > 0xffff ? 2 : 1)
              expect(clusterAt(at), `${JSON.stringify(text)} at ${at}`).toEqual([index, index + segment.length]);
          }
        },
      ),
      { seed: 3232, numRuns: 2000 },
    );
  });

  // Long texts are segmented in pieces, cut where a cluster plainly starts (two letters that
  // join nothing); past some 60,000 characters the segmenter takes seconds.
  it("are the same for a long text segmented in pieces", () => {
    fc.assert(
      fc.property(fc.array(joining, { maxLength: 40 }), (chars) => {
        const unit = `${chars.join("")}ab`;
        const text = unit.repeat(Math.ceil(24_000 / unit.length));
        expect(clusterStarts(text)).toEqual([...clustersOf(text).map(({ index }) => index), text.length]);
      }),
      { seed: 3838, numRuns: 20 },
    );
  });

  // An assigned code point the quick path takes as a cluster of its own never joins a letter on
  // either side, nor its own double (regional indicators, jamo and the like would); unassigned and
  // private-use ones never join. Checked a thousand at a time, each as "a c c a": a batch whose
  // clusters are fewer than its code points is looked into code point by code point.
  it("takes no code point that joins a neighbour for a cluster of its own", () => {
    const alone = (code: number) => {
      const char = String.fromCodePoint(code);
      return clusterStarts(char + char).length === 3;
    };
    const probe = (code: number) => {
      const char = String.fromCodePoint(code);
      return `a${char}${char}a`;
    };
    const joined: string[] = [];
    const codes = Array.from({ length: 0x110000 }, (_, code) => code).filter(
      (code) => !/[\p{Cn}\p{Co}\p{Cs}]/u.test(String.fromCodePoint(code)) && alone(code),
    );
    for (let from = 0; from < codes.length; from += 1000) {
      const batch = codes.slice(from, from + 1000);
      if (clustersOf(batch.map(probe).join("")).length === batch.length * 4) continue;
      for (const code of batch) if (clustersOf(probe(code)).length !== 4) joined.push(code.toString(16));
    }
    expect(joined).toEqual([]);
  });
});
