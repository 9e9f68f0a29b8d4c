import { describe, expect, it } from "vitest";
import { drawnText, drawnValue } from "./drawn-text";

describe("drawnText", () => {
  it.each([
    ["a decomposed name is composed", "Zoe\u0308 Bronte\u0308", "Zoë Brontë"],
    ["a mark without a composed form stays", "q\u0303", "q\u0303"],
    ["Windows and old Mac line ends", "one\r\ntwo\rthree\u2028four", "one\ntwo\nthree\nfour"],
    [
      "next line, vertical tab, form feed and paragraph separator end a line",
      "one\u0085two\u000bthree\u000cfour\u2029five",
      "one\ntwo\nthree\nfour\nfive",
    ],
    ["a tab is a space, other controls go", "a\tb\u0007c\u0000d\u009f", "a bcd"],
  ])("%s", (_, text, drawn) => {
    expect(drawnText(text)).toBe(drawn);
  });

  it("reaches every text of a record and leaves other values alone", () => {
    const when = new Date(0);
    const value = { name: "Zoe\u0308", list: ["e\u0301", 3, null], nested: { when, ok: true } };
    expect(drawnValue(value)).toEqual({ name: "Zoë", list: ["é", 3, null], nested: { when, ok: true } });
  });
});
