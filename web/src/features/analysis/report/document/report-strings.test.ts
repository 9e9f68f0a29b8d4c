import { describe, expect, it } from "vitest";
import { type ReportStrings, pickReportStrings, reportStrings, reportStringsEn } from "./report-strings";

const CODES = ["en", "es", "fr", "de", "it", "pt", "ja", "ko", "ru", "zh"] as const;
const KEYS = Object.keys(reportStringsEn) as (keyof ReportStrings)[];

// Keys written in capitals in every language whose script has them.
const CAPITALISED = KEYS.filter((k) => /^(section|field|badge|tension|pacing)/.test(k) || k === "appLabel");

describe("reportStrings", () => {
  it("has the ten languages, each with the same 43 keys in the same order", () => {
    expect(Object.keys(reportStrings).sort()).toEqual([...CODES].sort());
    expect(KEYS).toHaveLength(43);
    for (const code of CODES) expect(Object.keys(reportStrings[code]), code).toEqual(KEYS);
  });

  it.each([
    [
      "en",
      "QUORVEL  ·  EDITORIAL REPORT",
      "Generated {{date}}",
      "Standard Analysis",
      "Deep Analysis",
      "Structural Analysis",
    ],
    [
      "es",
      "QUORVEL  ·  INFORME EDITORIAL",
      "Generado el {{date}}",
      "Análisis Estándar",
      "Análisis Profundo",
      "Análisis Estructural",
    ],
    [
      "fr",
      "QUORVEL  ·  RAPPORT ÉDITORIAL",
      "Généré le {{date}}",
      "Analyse Standard",
      "Analyse Approfondie",
      "Analyse Structurelle",
    ],
    [
      "de",
      "QUORVEL  ·  LEKTORATSBERICHT",
      "Erstellt am {{date}}",
      "Standardanalyse",
      "Tiefenanalyse",
      "Strukturanalyse",
    ],
    [
      "it",
      "QUORVEL  ·  RAPPORTO EDITORIALE",
      "Generato il {{date}}",
      "Analisi Standard",
      "Analisi Approfondita",
      "Analisi Strutturale",
    ],
    [
      "pt",
      "QUORVEL  ·  RELATÓRIO EDITORIAL",
      "Gerado em {{date}}",
      "Análise Padrão",
      "Análise Profunda",
      "Análise Estrutural",
    ],
    ["ja", "QUORVEL  ·  編集レポート", "{{date}}生成", "標準分析", "詳細分析", "構造分析"],
    ["ko", "QUORVEL  ·  편집 보고서", "{{date}} 생성", "표준 분석", "심층 분석", "구조 분석"],
    [
      "ru",
      "QUORVEL  ·  РЕДАКТОРСКИЙ ОТЧЁТ",
      "Создано {{date}}",
      "Стандартный анализ",
      "Глубокий анализ",
      "Структурный анализ",
    ],
    ["zh", "QUORVEL  ·  编辑报告", "生成于 {{date}}", "标准分析", "深度分析", "结构分析"],
  ] as const)(
    "%s has the header, file name and title texts exactly",
    (code, appLabel, generated, std, deep, structural) => {
      const s = reportStrings[code];
      expect([s.appLabel, s.generated, s.typeStandard, s.typeDeep, s.typeStructural]).toEqual([
        appLabel,
        generated,
        std,
        deep,
        structural,
      ]);
    },
  );

  it.each(CODES)("%s writes labels in capitals, the rest not, and keeps the fixed parts", (code) => {
    const s = reportStrings[code];
    for (const key of CAPITALISED) expect(s[key], key).toBe(s[key].toUpperCase());
    if (!["ja", "ko", "zh"].includes(code)) {
      for (const key of KEYS.filter((k) => !CAPITALISED.includes(k))) {
        expect(s[key], key).not.toBe(s[key].toUpperCase());
      }
    }
    expect(s.sectionCharacters.endsWith("  ·  ")).toBe(true);
    expect(s.generated.split("{{date}}")).toHaveLength(2);
    for (const key of KEYS) {
      expect(s[key].trim(), key).not.toBe("");
      if (key !== "generated") expect(s[key], key).not.toMatch(/[{}]/);
    }
  });
});

describe("pickReportStrings", () => {
  it.each([
    ["de", "de"],
    ["DE-at", "de"],
    ["de-DE", "de"],
    ["pt-BR", "pt"],
    ["zh-Hant", "zh"],
    ["JA", "ja"],
    ["nl", "en"],
    ["", "en"],
    ["constructor", "en"],
    [null, "en"],
  ] as const)("%s gives the %s set", (code, expected) => {
    expect(pickReportStrings(code)).toBe(reportStrings[expected]);
  });
});
