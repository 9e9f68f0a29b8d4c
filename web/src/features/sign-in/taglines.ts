/* The sign-in screen's tagline in eight languages, typed one after another. */

export interface Tagline {
  text: string;
  lang: string;
}

export const signInTaglines: readonly Tagline[] = [
  { text: "Editorial analysis made for novelists, by novelists", lang: "en" },
  { text: "Análisis editorial hecho para novelistas, por novelistas", lang: "es" },
  { text: "L’analyse éditoriale pensée pour les romanciers, par des romanciers", lang: "fr" },
  { text: "Lektoratsanalyse für Romanautoren, von Romanautoren", lang: "de" },
  { text: "Analisi editoriale pensata per romanzieri, da romanzieri", lang: "it" },
  { text: "小説家による、小説家のための編集分析", lang: "ja" },
  { text: "소설가를 위한, 소설가가 만든 편집 분석", lang: "ko" },
  { text: "Análise editorial feita para romancistas, por romancistas", lang: "pt" },
];

export const aboutLanguageNames: Readonly<Record<string, string>> = {
  en: "English",
  es: "Español",
  fr: "Français",
  de: "Deutsch",
  it: "Italiano",
  ja: "日本語",
  ko: "한국어",
  pt: "Português",
};
