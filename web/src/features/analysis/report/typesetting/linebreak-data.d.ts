// The line-break package's own class data, read by its files: the package exports only its breaker.
declare module "linebreak/src/classes-trie-data.js" {
  const data: Uint8Array;
  export default data;
}

declare module "linebreak/src/classes.js" {
  export const OP: number, CL: number, CP: number, QU: number, GL: number, NS: number, EX: number;
  export const SY: number, IS: number, IN: number, HY: number, BA: number, BB: number, B2: number;
  export const ZW: number, CM: number, WJ: number, H2: number, H3: number, JL: number, JV: number;
  export const JT: number, ZWJ: number, BK: number, CJ: number, CR: number, LF: number, NL: number;
  export const SA: number, SP: number, HH: number;
}

declare module "linebreak/src/trie-properties.js" {
  export const CLASS_MASK: number, INITIAL_PUNCTUATION: number, FINAL_PUNCTUATION: number;
}

declare module "unicode-trie" {
  export class UnicodeTrie {
    constructor(data: Uint8Array);
    get(codePoint: number): number;
  }
}
