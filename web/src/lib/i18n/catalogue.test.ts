import { describe, expect, it } from "vitest";
import { createI18n } from "./i18n";
import { LANGUAGES } from "./languages";
import { catalogues } from "./locales";
import { en } from "./locales/en";

type Tree = { [key: string]: Tree | string | string[] };

function flatten(tree: Tree, prefix = ""): Map<string, string | string[]> {
  const out = new Map<string, string | string[]>();
  for (const [key, value] of Object.entries(tree)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (typeof value === "string" || Array.isArray(value)) out.set(path, value);
    else for (const [k, v] of flatten(value, path)) out.set(k, v);
  }
  return out;
}

const placeholders = (text: string) => (text.match(/\{\{\w+\}\}/g) ?? []).sort();
const markup = (text: string) => (text.match(/<\/?[a-z]+>/g) ?? []).join("");
const english = flatten(en as unknown as Tree);

// The page's own code (tests and catalogues left out), read as text: the keys the screens ask for.
const pageSources = Object.values(
  import.meta.glob<string>(["../../**/*.{ts,tsx}", "!../../**/*.test.{ts,tsx}", "!./locales/**"], {
    query: "?raw",
    import: "default",
    eager: true,
  }),
);
const allMatches = (pattern: RegExp) => pageSources.flatMap((source) => [...source.matchAll(pattern)]);
// t("characters.title"), or a key picked from a table: "analysis.run".
const literalKeys = new Set(
  allMatches(/["'`]((?:app|nav|library|manuscript|analysis|characters|settings)\.[A-Za-z0-9_]+)["'`]/g).map(
    (m) => m[1],
  ),
);
// t(`settings.lang_${code}`): any key of that shape is reachable.
const keyShapes = allMatches(
  /`((?:app|nav|library|manuscript|analysis|characters|settings)\.[A-Za-z0-9_.]*)\$\{[^}]*\}([A-Za-z0-9_]*)`/g,
).map((m) => new RegExp(`^${(m[1] ?? "").replaceAll(".", "\\.")}[A-Za-z0-9_]+${m[2] ?? ""}$`));
// A list is asked for by its members (library.greetings.3).
const reached = (key: string) =>
  literalKeys.has(key) || keyShapes.some((shape) => shape.test(key) || shape.test(`${key}.0`));

describe("English catalogue", () => {
  it("holds every key the page asks for", () => {
    const missing = [...literalKeys].filter((key) => key !== undefined && !english.has(key));
    expect(missing).toEqual([]);
  });

  it("holds no key the page never asks for", () => {
    const unused = [...english.keys()].filter((key) => !reached(key));
    expect(unused).toEqual([]);
  });

  it("has the two lists", () => {
    expect(english.get("library.greetings")).toHaveLength(8);
    expect(english.get("analysis.tips")).toHaveLength(25);
  });

  it("holds bold spans only in the two texts that have one", () => {
    const withMarkup = [...english].filter(([, v]) => typeof v === "string" && /[<>]/.test(v)).map(([k]) => k);
    expect(withMarkup.sort()).toEqual(["analysis.intro_body", "characters.narrator_set"]);
  });
});

describe.each(LANGUAGES)("catalogue %s", (code) => {
  const catalogue = catalogues[code];

  it("exists", () => {
    expect(catalogue).toBeDefined();
  });

  const flat = flatten((catalogue ?? {}) as unknown as Tree);

  it("has exactly the English keys", () => {
    expect([...flat.keys()].sort()).toEqual([...english.keys()].sort());
  });

  it("keeps every placeholder and bold span of English", () => {
    for (const [key, value] of english) {
      const translated = flat.get(key);
      if (typeof value === "string") {
        expect(typeof translated, key).toBe("string");
        expect(placeholders(translated as string), key).toEqual(placeholders(value));
        expect(markup(translated as string), key).toBe(markup(value));
        // Spaces that belong to the texts: the leading one of a suffix, the pass label separator.
        expect((translated as string).startsWith(" "), key).toBe(value.startsWith(" "));
        expect((translated as string).includes("  ·  "), key).toBe(value.includes("  ·  "));
      } else {
        expect(Array.isArray(translated), key).toBe(true);
        for (const entry of translated as string[]) {
          expect(placeholders(entry), `${key}: ${entry}`).toEqual(placeholders(value[0] ?? ""));
        }
      }
    }
  });

  it("has the list counts and the texts that are the same everywhere", () => {
    expect(flat.get("library.greetings")).toHaveLength(8);
    expect(flat.get("analysis.tips")).toHaveLength(code === "pt" ? 26 : 25);
    for (const key of [
      "characters.remove",
      "settings.about_model_value",
      "settings.about_built_value",
      ...["en", "es", "fr", "de", "it", "ja", "ko", "pt"].map((l) => `settings.lang_${l}`),
    ]) {
      expect(flat.get(key), key).toBe(english.get(key));
    }
  });
});

describe.each(["ja", "ko", "zh"] as const)("catalogue %s without plural forms", (code) => {
  it("has the same text for one and for other counts", () => {
    const flat = flatten(catalogues[code] as unknown as Tree);
    for (const key of [...english.keys()].filter((k) => k.endsWith("_one"))) {
      expect(flat.get(key), key).toBe(flat.get(key.replace(/_one$/, "_other")));
    }
  });
});

describe("translation function", () => {
  it("puts values in unescaped, reads list members by index, falls back to the key", () => {
    const i18n = createI18n("en");
    expect(i18n.t("analysis.intro_body", { title: "<b>&</b>" })).toContain("<strong><b>&</b></strong>");
    expect(i18n.t("library.greetings.2", { name: "Ana" })).toBe("Ana returns!");
    expect(i18n.t("analysis.tips", { returnObjects: true })).toHaveLength(25);
    expect(i18n.t("nav.nowhere")).toBe("nav.nowhere");
  });

  it("names the product in the appearance hint of every language", () => {
    for (const code of LANGUAGES) {
      expect(createI18n(code).t("settings.appearance_hint"), code).toContain("Quorvel");
    }
  });

  it.each([
    ["ja", "manuscript.chapter", { n: 3 }, "第3章"],
    ["de", "library.subtitle_other", { count: 2 }, "2 Manuskripte"],
    ["ru", "library.subtitle_other", { count: 3 }, "3 рукописей"],
    ["zh", "manuscript.chapter", { n: 3 }, "第 3 章"],
  ])("%s %s", (lang, key, values, expected) => {
    const i18n = createI18n(lang as "en");
    expect(i18n.t(key, values)).toBe(expected);
  });
});
