/*
 * The text form of the faces' character maps, as the build writes it and the report reads it.
 * One line per face file: its name, a space, then either "=" and the name of an earlier line with
 * the same map, or the map's code points as runs. Each run is two numbers, its distance from the
 * previous run's end and its length less one, written in base 32, least significant digit first;
 * a digit from the second half of the alphabet says that more follow. The Chinese and Japanese
 * maps, full of short runs, stay under ten kilobytes this way.
 */

const DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
const MORE = 32;

function encodeNumber(n: number): string {
  let out = "";
  for (;;) {
    const digit = n % MORE;
    n = Math.floor(n / MORE);
    out += DIGITS[n > 0 ? digit + MORE : digit];
    if (n === 0) return out;
  }
}

/** Code points in a form of 256-bit pages, so the report asks "has it?" of every character cheaply. */
export class CodePointSet {
  private readonly pages: (Uint32Array | undefined)[] = [];

  add(codePoint: number): void {
    const page = (this.pages[codePoint >> 8] ??= new Uint32Array(8));
    page[(codePoint >> 5) & 7]! |= 1 << (codePoint & 31);
  }

  has(codePoint: number): boolean {
    const page = this.pages[codePoint >> 8];
    return page !== undefined && ((page[(codePoint >> 5) & 7]! >>> (codePoint & 31)) & 1) === 1;
  }
}

/** The runs of a map's code points (any order, repeats allowed). */
function encodeCodePoints(codePoints: Iterable<number>): string {
  const sorted = [...new Set(codePoints)].sort((a, b) => a - b);
  let out = "";
  let previousEnd = -1;
  for (let i = 0; i < sorted.length;) {
    let end = i;
    while (end + 1 < sorted.length && sorted[end + 1] === sorted[end]! + 1) end++;
    out += encodeNumber(sorted[i]! - previousEnd - 1) + encodeNumber(sorted[end]! - sorted[i]!);
    previousEnd = sorted[end]!;
    i = end + 1;
  }
  return out;
}

function decodeCodePoints(text: string): CodePointSet {
  const set = new CodePointSet();
  const numbers: number[] = [];
  let value = 0;
  let scale = 1;
  for (const char of text) {
    const digit = DIGITS.indexOf(char);
    if (digit < 0) throw new Error(`face coverage: unexpected ${JSON.stringify(char)}`);
    value += (digit % MORE) * scale;
    scale *= MORE;
    if (digit >= MORE) continue;
    numbers.push(value);
    value = 0;
    scale = 1;
  }
  let previousEnd = -1;
  for (let i = 0; i + 1 < numbers.length; i += 2) {
    const start = previousEnd + 1 + numbers[i]!;
    previousEnd = start + numbers[i + 1]!;
    for (let cp = start; cp <= previousEnd; cp++) set.add(cp);
  }
  return set;
}

/** The coverage file's text for the given maps, by face name (maps that are equal written once). */
export function coverageText(maps: [string, number[]][]): string {
  const written = new Map<string, string>();
  return maps
    .map(([name, codePoints]) => {
      const runs = encodeCodePoints(codePoints);
      const same = written.get(runs);
      if (same !== undefined) return `${name} =${same}`;
      written.set(runs, name);
      return `${name} ${runs}`;
    })
    .join("\n");
}

/** The face maps of a coverage file's text, by face name; equal maps are one set. */
export function parseCoverage(text: string): Map<string, CodePointSet> {
  const sets = new Map<string, CodePointSet>();
  for (const line of text.split("\n")) {
    if (line.trim() === "") continue;
    const [name = "", runs = ""] = line.split(" ");
    const set = runs.startsWith("=") ? sets.get(runs.slice(1)) : decodeCodePoints(runs);
    if (!set) throw new Error(`face coverage: ${name} refers to ${runs.slice(1)}, which comes later or not at all`);
    sets.set(name, set);
  }
  return sets;
}
