/*
 * The report faces as addresses under the page's /assets/: the build copies each file there and
 * the PDF library fetches one the first time a report needs it.
 */
import charterBoldItalic from "@charter-ttf/charter_bold_italic.ttf?url";
import charterBold from "@charter-ttf/charter_bold.ttf?url";
import charterItalic from "@charter-ttf/charter_italic.ttf?url";
import charterRegular from "@charter-ttf/charter_regular.ttf?url";
import fraunces600 from "@report-fonts/fraunces-600.ttf?url";
import symbols from "@report-fonts/report-symbols.ttf?url";
import symbolsBold from "@report-fonts/report-symbols-bold.ttf?url";
import symbolsSans from "@report-fonts/report-symbols-sans.ttf?url";
import symbolsSansBold from "@report-fonts/report-symbols-sans-bold.ttf?url";
import ptSerif400 from "@report-fonts/pt-serif-400.ttf?url";
import ptSerif700 from "@report-fonts/pt-serif-700.ttf?url";
import ptSerif400Italic from "@report-fonts/pt-serif-400-italic.ttf?url";
import ptSerif700Italic from "@report-fonts/pt-serif-700-italic.ttf?url";
import notoSerifSc from "@report-fonts/noto-serif-sc.otf?url";
import notoSerifJp from "@report-fonts/noto-serif-jp.otf?url";
import notoSerifKr from "@report-fonts/noto-serif-kr.otf?url";
import notoSerifScBold from "@report-fonts/noto-serif-sc-bold.otf?url";
import notoSerifJpBold from "@report-fonts/noto-serif-jp-bold.otf?url";
import notoSerifKrBold from "@report-fonts/noto-serif-kr-bold.otf?url";
import notoSerifCjkExtra from "@report-fonts/noto-serif-cjk-extra.otf?url";
import notoSerif400 from "@report-fonts/noto-serif-400.ttf?url";
import notoSerif700 from "@report-fonts/noto-serif-700.ttf?url";
import notoSerif400Italic from "@report-fonts/noto-serif-400-italic.ttf?url";
import notoSerif700Italic from "@report-fonts/noto-serif-700-italic.ttf?url";
import hebrew400 from "@report-fonts/noto-serif-hebrew-400.ttf?url";
import hebrew700 from "@report-fonts/noto-serif-hebrew-700.ttf?url";
import arabic400 from "@report-fonts/noto-naskh-arabic-400.ttf?url";
import arabic700 from "@report-fonts/noto-naskh-arabic-700.ttf?url";
import thai400 from "@report-fonts/noto-serif-thai-400.ttf?url";
import thai700 from "@report-fonts/noto-serif-thai-700.ttf?url";
import devanagari400 from "@report-fonts/noto-serif-devanagari-400.ttf?url";
import devanagari700 from "@report-fonts/noto-serif-devanagari-700.ttf?url";
import emoji from "@report-fonts/report-emoji.ttf?url";
import type { FaceSources } from "./report-faces";

export const PAGE_FACES: FaceSources = {
  charterRegular,
  charterBold,
  charterItalic,
  charterBoldItalic,
  fraunces600,
  symbols,
  symbolsBold,
  symbolsSans,
  symbolsSansBold,
  ptSerif400,
  ptSerif700,
  ptSerif400Italic,
  ptSerif700Italic,
  notoSerifSc,
  notoSerifJp,
  notoSerifKr,
  notoSerifScBold,
  notoSerifJpBold,
  notoSerifKrBold,
  notoSerifCjkExtra,
  notoSerif400,
  notoSerif700,
  notoSerif400Italic,
  notoSerif700Italic,
  hebrew400,
  hebrew700,
  arabic400,
  arabic700,
  thai400,
  thai700,
  devanagari400,
  devanagari700,
  emoji,
};
