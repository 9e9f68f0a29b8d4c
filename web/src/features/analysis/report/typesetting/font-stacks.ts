/*
 * The faces a report's texts are set in: the stacks the PDF library tries for each grapheme
 * cluster (cluster-faces.ts draws a cluster in the first face of its stack that has all of it).
 *
 * A stack starts with the report language's own face. For each cluster of the text that face
 * lacks, the first face of FALLBACK_ORDER that has the whole cluster joins (failing any, the
 * first that has its base), as the faces' own character maps say (face-coverage.ts). So every
 * character a bundled face draws is drawn, always in the same face whatever else the text
 * holds, and a face is loaded only for a text that needs it (each CJK face is megabytes). A
 * character no face has is drawn as the first face's missing-glyph box.
 *
 * Two choices of design come first:
 * - A word patched from many designs looks broken. A report whose text holds a letter of its own
 *   face's script that no face before Noto Serif has (a Vietnamese ễ, a letter with a mark that
 *   has no composed form, a Cyrillic letter PT Serif lacks) is set in Noto Serif throughout. A
 *   single letter the own face lacks (a Czech ř in Charter) comes from the next face that has it,
 *   so one name never changes the face of the whole report; the same holds for the titles'
 *   Fraunces.
 * - Kana mark a quote as Japanese: in a report of another script the Japanese face comes right
 *   after the own face, so the quote's ideographs take their Japanese forms.
 * Texts come here composed (NFC), as they are drawn.
 */
import { clusterFinder } from "./clusters";
import { hasCharacter, hasCluster } from "./face-coverage";
import { FAMILY, type Family } from "./report-faces";
import type { ReportLanguage } from "../document/report-strings";

export interface FontStacks {
  /** Body text, labels and meta lines. */
  body: string[];
  /** The title, section labels and names. */
  display: string[];
}

/**
 * Where a character the own face lacks is looked for: the small faces of signs before the big
 * ones of letters, serif designs before the sans-serif signs, the CJK faces (megabytes each)
 * after every small face, the emoji last.
 */
const FALLBACK_ORDER: Family[] = [
  FAMILY.charter,
  FAMILY.symbols,
  FAMILY.ptSerif,
  FAMILY.notoSerif,
  FAMILY.symbolsSans,
  FAMILY.notoSc,
  FAMILY.notoJp,
  FAMILY.notoKr,
  FAMILY.cjkExtra,
  FAMILY.hebrew,
  FAMILY.arabic,
  FAMILY.thai,
  FAMILY.devanagari,
  FAMILY.emoji,
];

const BEFORE_NOTO_SERIF = FALLBACK_ORDER.slice(0, FALLBACK_ORDER.indexOf(FAMILY.notoSerif));

const OWN_FACE: Record<ReportLanguage, Family> = {
  en: FAMILY.charter,
  es: FAMILY.charter,
  fr: FAMILY.charter,
  de: FAMILY.charter,
  pt: FAMILY.charter,
  it: FAMILY.charter,
  ru: FAMILY.ptSerif,
  zh: FAMILY.notoSc,
  ja: FAMILY.notoJp,
  ko: FAMILY.notoKr,
};

const CJK: Family[] = [FAMILY.notoSc, FAMILY.notoJp, FAMILY.notoKr];

/** The scripts a face may write in part, each with a letter: a face writes the script when it has that letter. */
const SCRIPTS: [RegExp, number][] = [
  [/\p{sc=Latin}/u, 0x61],
  [/\p{sc=Greek}/u, 0x3b1],
  [/\p{sc=Cyrillic}/u, 0x430],
];
const LETTER = /\p{L}/u;
const KANA = /[\p{sc=Hiragana}\p{sc=Katakana}]/u;

/** A grapheme cluster as its code points. */
type Cluster = number[];

/** The distinct clusters of the text holding a code point the face lacks. */
function clustersLacking(text: string, family: Family): Cluster[] {
  const found = new Map<string, Cluster>();
  const clusterAt = clusterFinder(text);
  for (let at = 0; at < text.length;) {
    const cp = text.codePointAt(at)!;
    if (hasCharacter(family, cp)) {
      at += cp > 0xffff ? 2 : 1;
      continue;
    }
    const [start, end] = clusterAt(at);
    const cluster = text.slice(start, end);
    if (!found.has(cluster))
      found.set(
        cluster,
        Array.from(cluster, (char) => char.codePointAt(0)!),
      );
    at = end;
  }
  return [...found.values()];
}

/** Whether the cluster is a letter of a script the face writes. */
function writtenBy(family: Family, cluster: Cluster): boolean {
  const base = String.fromCodePoint(cluster[0]!);
  return LETTER.test(base) && SCRIPTS.some(([script, letter]) => script.test(base) && hasCharacter(family, letter));
}

/** The face stacks of a report in the given language whose texts are `content`. */
export function reportFontStacks(language: ReportLanguage, content: string): FontStacks {
  let first = OWN_FACE[language];
  let lacking = clustersLacking(content, first);
  const onlyInNoto = (c: Cluster) =>
    hasCluster(FAMILY.notoSerif, c) && !BEFORE_NOTO_SERIF.some((family) => hasCluster(family, c));
  if (!CJK.includes(first) && lacking.some((c) => writtenBy(first, c) && onlyInNoto(c))) {
    first = FAMILY.notoSerif;
    lacking = lacking.filter((c) => !hasCluster(first, c));
  }
  const own = [first];
  if (!CJK.includes(first) && lacking.some((c) => KANA.test(String.fromCodePoint(c[0]!)))) {
    own.push(FAMILY.notoJp);
    lacking = lacking.filter((c) => !hasCluster(FAMILY.notoJp, c));
  }

  const joining = new Set<Family>();
  for (const cluster of lacking) {
    const whole = FALLBACK_ORDER.find((family) => hasCluster(family, cluster));
    const base = own.some((family) => hasCharacter(family, cluster[0]!))
      ? undefined
      : FALLBACK_ORDER.find((family) => hasCharacter(family, cluster[0]!));
    const face = whole ?? base;
    if (face && !own.includes(face)) joining.add(face);
  }
  const body = [...own, ...FALLBACK_ORDER.filter((family) => joining.has(family) && !own.includes(family))];

  return { body, display: first === FAMILY.charter ? [FAMILY.fraunces, ...body] : body };
}
