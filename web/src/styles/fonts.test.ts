// @vitest-environment node
import { readdirSync, readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";

const css = readFileSync(new URL("./fonts.css", import.meta.url), "utf8");
const charterRules = css.match(/@font-face \{[^}]*"Charter"[^}]*\}/g) ?? [];

describe("Charter", () => {
  it.each([
    ["charter_regular", "400", "normal"],
    ["charter_italic", "400", "italic"],
    ["charter_bold", "600 700", "normal"],
    ["charter_bold_italic", "600 700", "italic"],
  ])("%s is declared as TrueType with its weight, style and metrics", (face, weight, style) => {
    const rule = charterRules.find((r) => r.includes(`/${face}.ttf"`));
    expect(rule).toBeDefined();
    expect(rule).toContain(`url("@charter-ttf/${face}.ttf") format("truetype")`);
    expect(rule).toContain(`font-weight: ${weight};`);
    expect(rule).toContain(`font-style: ${style};`);
    for (const metric of ["ascent-override: 90%;", "descent-override: 22%;", "line-gap-override: 0%;"]) {
      expect(rule).toContain(metric);
    }
  });
});

const loraRules = css.match(/@font-face \{[^}]*"Lora"[^}]*\}/g) ?? [];

function ranges(rule: string): [number, number][] {
  const list = /unicode-range: ([^;]+);/.exec(rule)?.[1] ?? "";
  return list.split(",").map((part) => {
    const [low, high] = part.trim().slice(2).split("-");
    return [parseInt(low ?? "", 16), parseInt(high ?? low ?? "", 16)];
  });
}

describe("Lora", () => {
  it("is WOFF2 only, in the Latin, Latin Extended and Cyrillic subsets of the five faces", () => {
    const files = loraRules.map((rule) => {
      expect(rule).toMatch(/src: url\("@fontsource\/lora\/files\/[a-z0-9-]+\.woff2"\) format\("woff2"\);/);
      expect(rule).not.toContain('.woff"');
      const style = /font-style: (\w+);/.exec(rule)?.[1];
      const weight = /font-weight: (\d+);/.exec(rule)?.[1];
      const file = /lora-([a-z-]+)-(\d+)-(\w+)\.woff2/.exec(rule);
      expect([file?.[2], file?.[3]]).toStrictEqual([weight, style]);
      return `${file?.[1]} ${weight} ${style}`;
    });
    const faces = ["400 normal", "500 normal", "600 normal", "400 italic", "500 italic"];
    expect(files.sort()).toStrictEqual(
      ["cyrillic", "latin", "latin-ext"].flatMap((subset) => faces.map((face) => `${subset} ${face}`)).sort(),
    );
  });

  it("covers every letter of the interface texts but the Chinese, Japanese and Korean ones", () => {
    const covered = loraRules.flatMap(ranges);
    const sources = [
      ...readdirSync(new URL("../lib/i18n/locales/", import.meta.url)).map(
        (name) => new URL(`../lib/i18n/locales/${name}`, import.meta.url),
      ),
      new URL("../features/sign-in/taglines.ts", import.meta.url),
      new URL("../features/sign-in/about-texts.ts", import.meta.url),
    ];
    const systemFonts = /[\p{scx=Han}\p{scx=Hiragana}\p{scx=Katakana}\p{scx=Hangul}]/u;
    const missing = new Set<string>();
    for (const source of sources) {
      for (const letter of readFileSync(source, "utf8").match(/\p{L}/gu) ?? []) {
        const code = letter.codePointAt(0) ?? 0;
        if (!systemFonts.test(letter) && !covered.some(([low, high]) => code >= low && code <= high))
          missing.add(letter);
      }
    }
    expect([...missing]).toStrictEqual([]);
  });
});
