// @vitest-environment node
/*
 * Names, summaries and quotes in every script a writer's manuscript can hold, each rendered to
 * a PDF and read back with poppler: every letter comes back in its order (nothing cut off, no
 * glyph missing from every face), no word lies outside the page's margins, every font is
 * embedded and subset, and a break between ideographs draws no hyphen.
 */
import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";
import type { Manuscript } from "@/lib/bridge/records";
import { badLineEdge } from "./break-oracle";
import { pdfPages, reportFiles, squash } from "../document/read-back";
import { sampleManuscript, sampleReportProps, sampleRow } from "../document/report-samples";
import type { ReportLanguage } from "../document/report-strings";
import { PAGE } from "../document/report-styles";

const ZH_PARAGRAPH =
  "她在港口边的旧仓库里找到了那封没有寄出的信，信纸已经发黄，墨迹却依然清晰，仿佛写信的人昨天才放下笔。" +
  "第二章里母亲的沉默与第九章里她突然的坦白之间缺少一座桥梁，读者会疑惑她为何改变了主意而作者从未交代其中的缘由。" +
  "建议在第五章加入一个简短的场景让她独自面对那张照片这样后来的转变才显得自然可信并且与全书的基调保持一致。";

const JA_PARAGRAPH =
  "「ちょっと待って」と彼女は言った。港の倉庫で見つけた手紙には、差出人の名前がなかった。" +
  "第二章の沈黙と第九章の告白のあいだには、読者がつまずく溝がある――（母はなぜ心を変えたのか）。" +
  "シャッターの音、コーヒーの香り、ミュージアムのチケット・ノート・ペン。" +
  "きゃっ、と小さく叫んだ少女は、ぎゅっと手紙を握りしめ、そっと扉を閉めた。";

/**
 * Sentences that put a kanji before a small kana, and "（" before Latin letters, at every column
 * of a line: the library splits runs at these script changes, so somewhere a line would break there.
 */
const everyColumn = (sentence: (pad: string) => string, pad: string) =>
  Array.from({ length: 40 }, (_, i) => sentence(pad.repeat(i))).join("");
const JA_SCRIPT_CHANGES = everyColumn((pad) => `${pad}待っ（Tokyo）`, "字");
const ZH_SCRIPT_CHANGES = everyColumn((pad) => `${pad}他说（Tokyo）`, "字");

interface Case {
  script: string;
  language: ReportLanguage;
  name: string;
  text: string;
  /** Characters no bundled face has: drawn as a face's missing-glyph box, which reads back as nothing. */
  undrawn?: string;
}

/** 🥰 is newer than the emoji face. */
const EMOJI = "👍🏽 👨‍👩‍👧 🇯🇵 ❤️ ☺ 🥰 1️⃣ ✈️ 🏳️‍🌈";

const CASES: Case[] = [
  { script: "Chinese without spaces", language: "zh", name: "林黛玉", text: ZH_PARAGRAPH.repeat(2) },
  { script: "Japanese with kana and kinsoku marks", language: "ja", name: "佐藤ゆかり", text: JA_PARAGRAPH.repeat(2) },
  { script: "Chinese with Latin in brackets", language: "zh", name: "林黛玉", text: ZH_SCRIPT_CHANGES },
  { script: "Japanese with script changes", language: "ja", name: "佐藤ゆかり", text: JA_SCRIPT_CHANGES },
  {
    script: "Korean",
    language: "ko",
    name: "김서연",
    text: "항구의 오래된 창고에서 그녀는 부치지 못한 편지를 찾았다. 종이는 누렇게 바랬지만 글씨는 여전히 선명했고, 마치 어제 쓴 것 같았다. 둘째 장의 침묵과 아홉째 장의 고백 사이에는 독자가 걸려 넘어질 틈이 있다.".repeat(
      2,
    ),
  },
  {
    script: "Greek",
    language: "en",
    name: "Ελένη Παπαδοπούλου",
    text: "Ελένη Παπαδοπούλου finds the letter in chapter two; «Η θάλασσα θυμάται ό,τι ξεχνάμε εμείς», she writes to her brother Νίκος.",
  },
  {
    script: "Vietnamese",
    language: "en",
    name: "Nguyễn Thị Minh Khai",
    text: "Nguyễn Thị Minh Khai keeps the harbour letters; her sister Trần Thị Thu Hằng says: “Người đi biển không bao giờ quên được tiếng sóng.”",
  },
  {
    script: "Hebrew",
    language: "en",
    name: "דוד לוי",
    text: "The harbour master דוד לוי meets Anna in chapter three and says “שלום, ברוכה הבאה לנמל” before he leaves.",
  },
  {
    script: "Arabic",
    language: "en",
    name: "عمر الخيام",
    text: "Her grandfather عمر الخيام left a note: “البحر يتذكر ما ننساه” — it opens the second part.",
  },
  {
    script: "Thai",
    language: "en",
    name: "สมชาย ใจดี",
    text: "สมชาย ใจดี writes: ทะเลจดจำทุกสิ่งที่เราลืมไปแล้วและคลื่นจะนำมันกลับมาหาเราเสมอในวันที่เราไม่ทันตั้งตัวและไม่มีใครอยู่ข้างกาย",
  },
  {
    script: "Devanagari",
    language: "en",
    name: "अनुराधा शर्मा",
    text: "अनुराधा शर्मा says: “समुद्र वह सब याद रखता है जो हम भूल जाते हैं, और लहरें उसे लौटा लाती हैं।”",
  },
  {
    script: "emoji in an English report",
    language: "en",
    name: "Ana 🌸 Lee ☺",
    text: `She laughed 😂 and wrote “see you soon ❤️👍🏽” to her family 👨‍👩‍👧 in Tokyo 🇯🇵. ${EMOJI}`,
    undrawn: "🥰",
  },
  {
    script: "emoji in a German report",
    language: "de",
    name: "Jürgen 👨‍🍳",
    text: `„Bis bald ❤️👍🏽“, schreibt Käthe 👩‍👧 aus Köln 🇩🇪. ${EMOJI}`,
    undrawn: "🥰",
  },
  {
    script: "emoji in a Russian report",
    language: "ru",
    name: "Фёдор 🎻",
    text: `«До встречи ❤️👍🏽», — пишет Маргарита 👨‍👩‍👧 из Москвы. ${EMOJI}`,
    undrawn: "🥰",
  },
  {
    script: "emoji in a Japanese report",
    language: "ja",
    name: "佐藤ゆかり🌸",
    text: `彼女は笑って😂「またね❤️👍🏽」と家族👨‍👩‍👧に書いた🇯🇵。${EMOJI}`,
    undrawn: "🥰",
  },
  {
    script: "emoji in a Chinese report",
    language: "zh",
    name: "林黛玉🌸",
    text: `她笑了😂，写道“回头见❤️👍🏽”给家人👨‍👩‍👧🇨🇳。${EMOJI}`,
    undrawn: "🥰",
  },
  {
    script: "emoji in a Korean report",
    language: "ko",
    name: "김서연🌸",
    text: `그녀는 웃으며😂 "곧 봐❤️👍🏽"라고 가족👨‍👩‍👧에게 썼다🇰🇷. ${EMOJI}`,
    undrawn: "🥰",
  },
  {
    script: "Chinese with Latin letters whose marks have no composed form",
    language: "zh",
    name: "Ngoq\u0303 林",
    text: "她把名字写成Ngoq\u0303和x\u0304\u0301，还有s\u0329\u0300与Ελένη\u0342。",
  },
  {
    script: "Japanese with Latin letters whose marks have no composed form",
    language: "ja",
    name: "Ngoq\u0303 佐藤",
    text: "彼女はNgoq\u0303とx\u0304\u0301と書いた。",
  },
  {
    script: "Korean with Latin letters whose marks have no composed form",
    language: "ko",
    name: "Ngoq\u0303 김",
    text: "그녀는 Ngoq\u0303 x\u0304\u0301 라고 썼다.",
  },
  {
    script: "characters no face has",
    language: "en",
    name: "Ana \u{e000} Lee",
    text: "Private \u{e000} and \u{f8ff}, unassigned \u0378 and \u{50000}, newer 🫠 and Ge'ez ሰላም: the rest reads on.",
    undrawn: "\u{e000}\u{f8ff}\u0378\u{50000}🫠ሰላም",
  },
  {
    script: "characters no face has, in a Japanese report",
    language: "ja",
    name: "佐藤\u{e000}",
    text: "私用\u{e000}と未割当\u0378と新しい🫠の後も、文は続く。",
    undrawn: "\u{e000}\u0378🫠",
  },
  {
    script: "a very long Latin word",
    language: "en",
    name: "Pneumonoultramicroscopicsilicovolcanoconiosis-Smith",
    text: `The diagnosis reads ${"Pneumonoultramicroscopicsilicovolcanoconiosis".repeat(4)} and nothing else.`,
  },
];

const writeReport = reportFiles();

interface Word {
  text: string;
  xMin: number;
  xMax: number;
  yMin: number;
  yMax: number;
}

function words(file: string): Word[] {
  const html = execFileSync("pdftotext", ["-bbox", "-enc", "UTF-8", file, "-"], { encoding: "utf8" });
  const found = html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g);
  return [...found].map(([, xMin, yMin, xMax, yMax, text]) => ({
    text: text!,
    xMin: Number(xMin),
    yMin: Number(yMin),
    xMax: Number(xMax),
    yMax: Number(yMax),
  }));
}

/** Joiners, variation selectors and tags draw nothing of their own, so poppler has none to read. */
const unread = (text: string, undrawn = "") =>
  Array.from(text)
    .filter((char) => !undrawn.includes(char) && !/\p{Default_Ignorable_Code_Point}/u.test(char))
    .join("");

/**
 * How poppler reads each script back. Right-to-left words come out in either order. Thai marks
 * and the Devanagari reph come out in the order they are drawn, not the order they are written,
 * and sara am as its two parts: there every letter must come back, as many times as written.
 */
type ReadBack = "in order" | "either way" | "every letter" | "marks apart";
function readBack(text: string): ReadBack {
  if (/[\p{sc=Hebrew}\p{sc=Arabic}]/u.test(text)) return "either way";
  if (/[\p{sc=Thai}\p{sc=Devanagari}]/u.test(text)) return "every letter";
  if (/\p{M}/u.test(unread(text))) return "marks apart";
  return "in order";
}

function letterCounts(text: string): Map<string, number> {
  const counts = new Map<string, number>();
  for (const char of text.normalize("NFKD").replace(/[^\p{L}\p{M}]/gu, ""))
    counts.set(char, (counts.get(char) ?? 0) + 1);
  return counts;
}

function expectReadBack(all: string, piece: string, undrawn?: string): void {
  const how = readBack(piece);
  if (how === "in order") {
    expect(unread(all), piece).toContain(squash(unread(piece, undrawn)));
  } else if (how === "marks apart") {
    const bases = (text: string, undrawn?: string) => unread(text, undrawn).normalize("NFD").replace(/\p{M}/gu, "");
    expect(bases(all), piece).toContain(squash(bases(piece, undrawn)));
    const found = letterCounts(all);
    for (const [letter, count] of letterCounts(piece))
      expect(found.get(letter) ?? 0, `${letter} of ${piece}`).toBeGreaterThanOrEqual(count);
  } else if (how === "either way") {
    for (const word of piece.match(/[\p{sc=Hebrew}\p{sc=Arabic}]+/gu) ?? []) {
      expect(
        [word, [...word].reverse().join("")].some((form) => all.includes(form)),
        word,
      ).toBe(true);
    }
  } else {
    const found = letterCounts(all);
    for (const [letter, count] of letterCounts(piece))
      expect(found.get(letter) ?? 0, `${letter} of ${piece}`).toBeGreaterThanOrEqual(count);
  }
}

function manuscriptFor(c: Case): Manuscript {
  return { ...sampleManuscript(c.language), author: c.name };
}

describe.each(CASES)("a report with $script", (c) => {
  it("keeps every letter, inside the margins, in embedded faces", async () => {
    const row = {
      ...sampleRow(c.language, "deep"),
      full_report: c.text,
      character_analyses: JSON.stringify([
        { name: c.name, scene_count: 2, arc_summary: c.text, key_relationships: [c.name] },
      ]),
      continuity_errors: JSON.stringify([{ chapter: c.name, quote: c.text, issue: c.text, suggestion: c.name }]),
    };
    const file = await writeReport(sampleReportProps(c.language, "deep", row, manuscriptFor(c)), c.script);

    const all = squash(pdfPages(file).join(""));
    for (const piece of [c.text, c.name]) expectReadBack(all, piece, c.undrawn);

    // The header's meta line reads author, then word count, even when the author's name runs right to left.
    const placed = words(file);
    if (readBack(c.name) === "either way") {
      const count = placed.find((w) => w.text === "84,250")!;
      const name = placed.filter(
        (w) => Math.abs(w.yMin - count.yMin) < 2 && /^[\p{sc=Hebrew}\p{sc=Arabic}]+$/u.test(w.text),
      );
      expect(name.length).toBeGreaterThan(0);
      for (const w of name) expect(w.xMax, w.text).toBeLessThan(count.xMin);
    }

    const outside = placed.filter(
      (w) =>
        w.xMin < PAGE.paddingSide - 1 ||
        w.xMax > PAGE.width - PAGE.paddingSide + 1 ||
        w.yMin < 0 ||
        w.yMax > PAGE.height,
    );
    expect(outside).toEqual([]);

    const fonts = execFileSync("pdffonts", [file], { encoding: "utf8" }).trim().split("\n").slice(2);
    expect(fonts.length).toBeGreaterThan(0);
    for (const line of fonts) {
      expect(line, line).toMatch(/ yes yes yes /);
      expect(line, line).not.toMatch(/Helvetica|Times|Courier|Color/);
    }

    // No hyphen is drawn where a line breaks between ideographs or kana; no line starts with a
    // closing mark, a prolonged sound mark or a small kana, none ends with an opening bracket.
    if (c.language === "zh" || c.language === "ja") {
      const lines = pdfPages(file)
        .flatMap((page) => page.split("\n"))
        .map((line) => line.trim())
        .filter(Boolean);
      for (const line of lines) {
        expect(line).not.toMatch(/[\p{sc=Han}\p{sc=Hiragana}\p{sc=Katakana}]-$/u);
        expect(badLineEdge(line), line).toBeNull();
      }
    }
  }, 60_000);
});
