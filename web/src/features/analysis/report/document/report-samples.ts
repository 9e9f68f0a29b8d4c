/*
 * Stored analysis rows for the report's tests and its benchmark: every section filled, in the
 * manuscript's own language, with a few marked phrases that the checks look for in the PDF.
 */
import type { AnalysisCache, Manuscript } from "@/lib/bridge/records";
import type { ReportDocumentProps } from "./report-document";
import { reportProps } from "./report-props";
import type { ReportLanguage } from "./report-strings";

interface Phrases {
  title: string;
  author: string;
  names: [string, string];
  chapter: (n: number) => string;
  quote: string;
  issue: string;
  suggestion: string;
  summary: string;
}

export const SAMPLE_PHRASES: Record<ReportLanguage, Phrases> = {
  en: {
    title: "The Harbour Letters",
    author: "Margaret Ellison",
    names: ["Margaret", "Thomas"],
    chapter: (n) => `Chapter ${n}`,
    quote: "The harbour lights went out one by one.",
    issue: "The winter between the two letters is skipped.",
    suggestion: "Show one scene from that winter.",
    summary: "A quiet, well-built story whose second half loses some of the first half's tension.",
  },
  es: {
    title: "Las cartas del puerto",
    author: "Íñigo Martínez",
    names: ["Begoña", "Ramón"],
    chapter: (n) => `Capítulo ${n}`,
    quote: "Las luces del puerto se apagaron una a una.",
    issue: "Se salta el invierno entre las dos cartas.",
    suggestion: "Añade una escena de ese invierno.",
    summary: "Una historia tranquila y bien construida cuya segunda mitad pierde algo de tensión.",
  },
  fr: {
    title: "Les lettres du port",
    author: "Hélène Lefèvre",
    names: ["Éloïse", "François"],
    chapter: (n) => `Chapitre ${n}`,
    quote: "Les lumières du port s’éteignaient une à une.",
    issue: "L’hiver entre les deux lettres est escamoté.",
    suggestion: "Montrez une scène de cet hiver-là.",
    summary: "Une histoire calme et bien construite dont la seconde moitié perd un peu de tension.",
  },
  de: {
    title: "Die Briefe vom Hafen",
    author: "Jürgen Weiß",
    names: ["Käthe", "Günther"],
    chapter: (n) => `Kapitel ${n}`,
    quote: "Die Lichter am Hafen erloschen eines nach dem anderen.",
    issue: "Der Winter zwischen den beiden Briefen fehlt.",
    suggestion: "Zeigen Sie eine Szene aus diesem Winter.",
    summary: "Eine ruhige, gut gebaute Geschichte, deren zweite Hälfte an Spannung verliert.",
  },
  it: {
    title: "Le lettere del porto",
    author: "Niccolò Ferrà",
    names: ["Lucía", "Nicolò"],
    chapter: (n) => `Capitolo ${n}`,
    quote: "Le luci del porto si spensero una dopo l’altra.",
    issue: "L’inverno tra le due lettere viene saltato.",
    suggestion: "Mostrate una scena di quell’inverno.",
    summary: "Una storia tranquilla e ben costruita la cui seconda metà perde un po’ di tensione.",
  },
  pt: {
    title: "As cartas do porto",
    author: "João Simões",
    names: ["Conceição", "Estêvão"],
    chapter: (n) => `Capítulo ${n}`,
    quote: "As luzes do porto apagaram-se uma a uma.",
    issue: "O inverno entre as duas cartas é saltado.",
    suggestion: "Mostre uma cena desse inverno.",
    summary: "Uma história calma e bem construída cuja segunda metade perde alguma tensão.",
  },
  ja: {
    title: "港からの手紙",
    author: "佐藤花子",
    names: ["花子", "健太郎"],
    chapter: (n) => `第${n}章`,
    quote: "港の灯りがひとつずつ消えていった。",
    issue: "二通の手紙の間の冬が省かれている。",
    suggestion: "その冬の場面をひとつ描いてください。",
    summary: "静かでよく組み立てられた物語だが、後半は前半の緊張感をやや失っている。",
  },
  ko: {
    title: "항구에서 온 편지",
    author: "김민준",
    names: ["서연", "도윤"],
    chapter: (n) => `제${n}장`,
    quote: "항구의 불빛이 하나둘 꺼져 갔다.",
    issue: "두 편지 사이의 겨울이 빠져 있다.",
    suggestion: "그 겨울의 장면을 하나 보여 주세요.",
    summary: "조용하고 잘 짜인 이야기지만 후반부는 전반부의 긴장감을 다소 잃는다.",
  },
  ru: {
    title: "Письма из гавани",
    author: "Анна Щербакова",
    names: ["Маргарита", "Фёдор"],
    chapter: (n) => `Глава ${n}`,
    quote: "Огни гавани гасли один за другим.",
    issue: "Зима между двумя письмами пропущена.",
    suggestion: "Покажите одну сцену из этой зимы.",
    summary: "Спокойная, хорошо выстроенная история, вторая половина которой теряет напряжение.",
  },
  zh: {
    title: "港口来信",
    author: "林晓燕",
    names: ["林黛玉", "贾宝玉"],
    chapter: (n) => `第${n}章`,
    quote: "港口的灯一盏接一盏地熄灭了。",
    issue: "两封信之间的那个冬天被跳过了。",
    suggestion: "请描写那个冬天的一个场景。",
    summary: "一个安静而结构严谨的故事，但后半部分失去了前半部分的一些张力。",
  },
};

export function sampleManuscript(language: ReportLanguage, wordCount = 84_250): Manuscript {
  const p = SAMPLE_PHRASES[language];
  return {
    id: "00000000-0000-4000-8000-000000000001",
    title: p.title,
    author: p.author,
    file_path: null,
    file_format: "docx",
    word_count: wordCount,
    language_code: language,
    version_hash: "a".repeat(64),
    imported_at: "2026-12-01T09:00:00Z",
    last_modified_at: null,
    narrative_perspective: null,
    narrator_name: null,
  };
}

interface Size {
  chapters: number;
  characters: number;
  threads: number;
  findings: number;
  themes: number;
}

const SMALL: Size = { chapters: 4, characters: 2, threads: 2, findings: 2, themes: 2 };

/** A row of the given type with every section filled; `size` scales the lists. */
export function sampleRow(language: ReportLanguage, type: string, size: Size = SMALL): AnalysisCache {
  const p = SAMPLE_PHRASES[language];
  const name = (i: number) => (i < 2 ? p.names[i as 0 | 1] : `${p.names[i % 2]} ${i}`);
  const finding = (i: number) => ({
    chapter: p.chapter(i + 1),
    quote: p.quote,
    scene: `${p.chapter(i + 1)}, 2`,
    issue: p.issue,
    suggestion: p.suggestion,
  });
  const findings = (key: string) =>
    JSON.stringify({
      confirmed: Array.from({ length: size.findings }, (_, i) => finding(i)),
      possible: [`${key} possible`],
    });
  return {
    id: "00000000-0000-4000-8000-000000000002",
    manuscript_id: "00000000-0000-4000-8000-000000000001",
    version_hash: "a".repeat(64),
    character_analyses: JSON.stringify(
      Array.from({ length: size.characters }, (_, i) => ({
        name: name(i),
        scene_count: 12 - (i % 10),
        first_appearance: p.chapter(1),
        last_appearance: p.chapter(size.chapters),
        arc_summary: `${p.summary} ${p.issue}`,
        consistency_notes: i === 0 ? p.suggestion : "",
        key_relationships: [name(i + 1), p.author],
      })),
    ),
    timeline_analysis: JSON.stringify({
      structure: p.summary,
      pacing: p.issue,
      notes: p.suggestion,
      potential_gaps: [p.issue],
    }),
    dialogue_analysis: JSON.stringify(
      Array.from({ length: Math.min(size.characters, 4) }, (_, i) => ({
        character: name(i),
        voice_description: p.summary,
        consistency_notes: p.suggestion,
        sample_quotes: [p.quote],
      })),
    ),
    plot_thread_analysis: JSON.stringify({
      notes: p.summary,
      threads: Array.from({ length: size.threads }, (_, i) => ({
        name: `${p.title} ${i + 1}`,
        introduced: p.chapter(1),
        resolved: i % 2 === 0 ? p.chapter(size.chapters) : "unresolved",
        notes: p.suggestion,
      })),
    }),
    full_report: p.summary,
    prompt_version: "v1",
    generated_at: "2026-12-14T10:30:00.123456+00:00",
    credits_used: 1,
    analysis_type: type,
    continuity_errors: findings("continuity"),
    deep_recommended: false,
    show_tell_instances: findings("show-tell"),
    on_the_nose_dialogue: findings("on-the-nose"),
    pacing_map: JSON.stringify(
      Array.from({ length: size.chapters }, (_, i) => ({
        chapter: p.chapter(i + 1),
        tension: ["high", "medium", "low"][i % 3],
        flag: i % 4 === 1 ? "sag" : i % 4 === 3 ? "rush" : undefined,
        notes: p.issue,
      })),
    ),
    thematic_analysis: JSON.stringify({
      coherence_notes: p.summary,
      themes: Array.from({ length: size.themes }, (_, i) => ({
        name: `${p.names[i % 2]} ${p.title}`,
        presence: ["dominant", "secondary", "minor"][i % 3],
        key_chapters: [p.chapter(1), p.chapter(2)],
        gaps: p.issue,
      })),
    }),
    dead_weight_scenes: findings("dead-weight"),
    pov_breaks: findings("pov"),
  };
}

/** Lists sized like the structural result of a 200,000-word novel. */
export const NOVEL_SIZE: Size = { chapters: 60, characters: 24, threads: 14, findings: 30, themes: 8 };

/** The report document's properties for a sample row, as the export makes them. */
export function sampleReportProps(
  language: ReportLanguage,
  type: string,
  row = sampleRow(language, type),
  manuscript = sampleManuscript(language),
): ReportDocumentProps {
  return reportProps(manuscript, row);
}
