// @vitest-environment node
import { describe, expect, it } from "vitest";
import { reportFontStacks } from "./font-stacks";

const SYMBOLS = "Report Symbols";

describe("reportFontStacks", () => {
  // The body stack, and the display stack's first face when the titles have one of their own.
  it.each([
    ["en", "Plain English text", ["Charter"], "Fraunces"],
    ["de", "Käthe und Günther", ["Charter"], "Fraunces"],
    ["en", "Zoë Brontë, façade, Œuvre", ["Charter"], "Fraunces"],
    ["en", "Ivan Petrovich (Иван)", ["Charter", "PT Serif"], "Fraunces"],
    ["en", "A note on 林黛玉", ["Charter", "Noto Serif SC"], "Fraunces"],
    ["en", "A rare 𠀋 and 林", ["Charter", "Noto Serif SC", "Noto Serif CJK Extra"], "Fraunces"],
    ["en", "A name with 。 and 𠀋", ["Charter", "Noto Serif SC", "Noto Serif CJK Extra"], "Fraunces"],
    // Kana make the quote Japanese: its ideographs take the Japanese face.
    ["fr", "Le mot はな et 花", ["Charter", "Noto Serif JP"], "Fraunces"],
    ["en", "서연 and 김", ["Charter", "Noto Serif KR"], "Fraunces"],
    ["en", "Ελένη and דוד and عمر", ["Charter", "Noto Serif", "Noto Serif Hebrew", "Noto Naskh Arabic"], "Fraunces"],
    ["en", "สมชาย and राम", ["Charter", "Noto Serif Thai", "Noto Serif Devanagari"], "Fraunces"],
    ["ru", "Маргарита и Фёдор", ["PT Serif"], "PT Serif"],
    ["zh", "港口来信", ["Noto Serif SC"], "Noto Serif SC"],
    ["zh", "臺灣的來信", ["Noto Serif SC"], "Noto Serif SC"],
    ["zh", "港口 and はな, from Фёдор", ["Noto Serif SC"], "Noto Serif SC"],
    ["ja", "港からの手紙", ["Noto Serif JP"], "Noto Serif JP"],
    ["ja", "港からの手紙、东京", ["Noto Serif JP", "Noto Serif SC"], "Noto Serif JP"],
    ["ja", "港からの手紙、𠮷野家", ["Noto Serif JP", "Noto Serif CJK Extra"], "Noto Serif JP"],
    ["ko", "항구에서 온 편지", ["Noto Serif KR"], "Noto Serif KR"],
    ["ko", "항구 港口", ["Noto Serif KR", "Noto Serif SC"], "Noto Serif KR"],
    ["zh", "阮氏明開 Nguyễn Thị Minh Khai", ["Noto Serif SC", "Noto Serif"], "Noto Serif SC"],
    // The signs of everyday prose: from the own face when it has them, else from the symbol faces.
    ["de", "№ 7, ≈ 3 km, 2 ≠ 3, € 12, 1‑2, ½, Ⅻ, ↔ ⇒ ∑", ["Charter", SYMBOLS], "Fraunces"],
    ["fr", "« Pourquoi\u202f? » 12\u00a0€", ["Charter", SYMBOLS], "Fraunces"],
    ["ru", "№ 7, ≈ 3 км, € 12, ↔", ["PT Serif", SYMBOLS], "PT Serif"],
    ["en", "ℓ and ≪ and ∅", ["Charter", "PT Serif", "Report Symbols Sans"], "Fraunces"],
    ["ja", "№ 7、≈ 3 km、€ 12、→、ℓ", ["Noto Serif JP"], "Noto Serif JP"],
    ["ko", "€ 12 ↔ ₩", ["Noto Serif KR"], "Noto Serif KR"],
    ["zh", "₽ ≉ ⊻ ₿", ["Noto Serif SC", SYMBOLS, "Noto Serif", "Report Symbols Sans"], "Noto Serif SC"],
    // Emoji join last; an arrow or © alone does not bring them.
    ["en", "See you soon 👍🏽", ["Charter", "Report Emoji"], "Fraunces"],
    ["de", "Bis bald ❤️ → ©", ["Charter", SYMBOLS, "Report Emoji"], "Fraunces"],
    ["en", "From → to, © 2026", ["Charter", SYMBOLS], "Fraunces"],
    ["ru", "Маргарита ☺", ["PT Serif", "Report Emoji"], "PT Serif"],
    ["ja", "またね👍🏽", ["Noto Serif JP", "Report Emoji"], "Noto Serif JP"],
    ["zh", "回头见 1️⃣", ["Noto Serif SC", "Report Emoji"], "Noto Serif SC"],
    ["ko", "곧 봐 🇰🇷", ["Noto Serif KR", "Report Emoji"], "Noto Serif KR"],
  ] as const)("%s with %j tries %j", (language, content, body, display) => {
    const stacks = reportFontStacks(language, content);
    expect(stacks.body).toEqual(body);
    expect(stacks.display).toEqual(display === body[0] ? body : [display, ...body]);
  });

  // Charter has no combining marks, PT Serif no Vietnamese: a word would be patched from many designs.
  it.each([
    ["de", "Vietnamese", "Nguyễn Thị Minh Khai"],
    ["en", "a letter whose mark has no composed form", "Ngoq\u0303 and s\u0329"],
    ["ru", "a Cyrillic letter PT Serif lacks", "Ѝо и Ѐ"],
    ["ru", "Vietnamese", "Маргарита и Nguyễn"],
  ] as const)("sets a %s report holding %s in Noto Serif throughout", (language, _, content) => {
    const stacks = reportFontStacks(language, content);
    expect(stacks.body[0]).toBe("Noto Serif");
    expect(stacks.display).toEqual(stacks.body);
  });

  // One name does not change the face of a whole report: its letter comes from the next face.
  it.each([
    ["en", "Antonín Dvořák", ["Charter", "PT Serif"]],
    ["de", "Łukasz und Šárka", ["Charter"]],
  ] as const)("keeps a %s report holding %s in its own faces", (language, content, body) => {
    expect(reportFontStacks(language, content)).toEqual({ body, display: ["Fraunces", ...body] });
  });
});
