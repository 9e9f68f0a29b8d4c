/*
 * The Unicode line-break class (UAX #14) of each character of a text, read from the data of the
 * line-break package that also finds the text's break opportunities, so the rules kept on top of
 * it speak of the same classes. Quotation marks are told apart by whether they open (Pi) or close
 * (Pf). A paragraph is read once; the rules then ask about places in it.
 */
import data from "linebreak/src/classes-trie-data.js";
import * as Lb from "linebreak/src/classes.js";
import { CLASS_MASK, FINAL_PUNCTUATION, INITIAL_PUNCTUATION } from "linebreak/src/trie-properties.js";
import { UnicodeTrie } from "unicode-trie";

export { Lb };

const trie = new UnicodeTrie(data);

/** Classes as a table indexed by class, read once per place. */
export function classSet(...classes: number[]): Uint8Array {
  const set = new Uint8Array(64);
  for (const c of classes) set[c] = 1;
  return set;
}

const MARKS = classSet(Lb.CM, Lb.ZWJ);

export class TextClasses {
  /** The trie's value at the first code unit of each code point (class and punctuation flags). */
  private readonly values: Uint16Array;
  private readonly present = new Uint8Array(64);

  constructor(readonly text: string) {
    this.values = new Uint16Array(text.length);
    for (let at = 0; at < text.length;) {
      const codePoint = text.codePointAt(at)!;
      const value = trie.get(codePoint);
      this.values[at] = value;
      this.present[value & CLASS_MASK] = 1;
      at += codePoint > 0xffff ? 2 : 1;
    }
  }

  /** Whether a character of the class occurs in the text. */
  has(lineBreakClass: number): boolean {
    return this.present[lineBreakClass] === 1;
  }

  /** The class of the character starting at `at`. */
  classAt(at: number): number {
    return this.values[at]! & CLASS_MASK;
  }

  /** An opening quotation mark (class QU, initial punctuation) starts at `at`. */
  opensQuote(at: number): boolean {
    return (this.values[at]! & INITIAL_PUNCTUATION) !== 0 && this.classAt(at) === Lb.QU;
  }

  /** A closing quotation mark (class QU, final punctuation) starts at `at`. */
  closesQuote(at: number): boolean {
    return (this.values[at]! & FINAL_PUNCTUATION) !== 0 && this.classAt(at) === Lb.QU;
  }

  /** Where the code point before `at` starts. */
  previous(at: number): number {
    const low = this.text.charCodeAt(at - 1);
    return low >= 0xdc00 && low <= 0xdfff && at >= 2 ? at - 2 : at - 1;
  }

  /** Where the character ending before `at` starts, past the marks attached to it. */
  baseBefore(at: number): number {
    let base = this.previous(at);
    while (base > 0 && MARKS[this.classAt(base)]) base = this.previous(base);
    return base;
  }

  /** Where the character after the one at `at` starts, past the marks attached to it. */
  after(at: number): number {
    let next = at;
    do next += this.text.codePointAt(next)! > 0xffff ? 2 : 1;
    while (next < this.text.length && MARKS[this.classAt(next)]);
    return next;
  }

  /** Where the last character before `at` that is not a space starts, or -1. */
  beforeSpaces(at: number): number {
    let before = at;
    do before = before > 0 ? this.baseBefore(before) : -1;
    while (before >= 0 && this.classAt(before) === Lb.SP);
    return before;
  }
}
