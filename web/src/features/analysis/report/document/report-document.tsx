/*
 * The PDF editorial report of one stored analysis: a header block with the manuscript's title
 * and facts, the summary, then the sections of the analysis type, each from a new A4 page, and
 * a footer with "n / total" on every page. A pure description: the PDF library lays it out.
 *
 * Words come only from the report's string set, apart from a few marks that are the same in
 * every language (the dot separator, the dash for a missing value, the arrow, " scene(s)").
 * Chinese and Japanese break lines between any two characters but also at spaces, so there the
 * spaces the report puts between parts are no-break spaces.
 */
import { Document, Font, Page, Text, View } from "@react-pdf/renderer";
import type { Style } from "@react-pdf/types";
import type { ReactNode } from "react";
import type { Manuscript } from "@/lib/bridge/records";
import {
  type CharacterArc,
  type DialogueVoice,
  type Finding,
  type FindingList,
  type PacingEntry,
  type ParsedAnalysis,
  type PlotThread,
  type Theme,
  isOpenThread,
  recordItems,
  text,
  textList,
} from "../../parse-analysis-cache";
import { asAnalysisType } from "../../analysis-types";
import { type SectionKey, shownSections } from "../../shown-sections";
import { CARD_TEXT_WIDTH, KEEP_WHOLE_LIMIT, THREAD_TEXT_WIDTH, tagRowHeight, textHeight } from "./card-height";
import { drawnValue } from "../typesetting/drawn-text";
import { clusterCount } from "../typesetting/clusters";
import { reportFontStacks } from "../typesetting/font-stacks";
import { type ReportStrings, reportLanguage } from "./report-strings";
import { PAGE, type ReportStyles, reportStyles } from "./report-styles";
import { lineBreakHook } from "../typesetting/line-breaks";
import { lineFits, textWidth } from "../typesetting/text-fit";

export type ReportDocumentProps = ParsedAnalysis & {
  manuscript: Pick<Manuscript, "title" | "author" | "word_count" | "language_code">;
  analysisType: string;
  analysisTypeLabel: string;
  generatedAt: string | null;
  strings: ReportStrings;
  /** The moment of rendering; the document's creation date and the date of an undated row. */
  now?: Date;
};

const MISSING = "—";
/** What an empty line of a block text draws, so that it keeps its height. */
const EMPTY_LINE = "\u00a0";

/** Points of what follows that a label needs on its page, so it never ends a page alone. */
const KEEP_WITH_NEXT = 30;

/** Spacing marks of one report: plain spaces, or no-break spaces where the script needs them. */
interface Marks {
  space: string;
  dot: string;
  arrow: string;
}

const RIGHT_TO_LEFT = /[\p{sc=Hebrew}\p{sc=Arabic}]/u;

export function marksFor(languageCode: string | null, content: string): Marks {
  const language = reportLanguage(languageCode);
  const space = language === "zh" || language === "ja" ? "\u00a0" : " ";
  // A left-to-right mark before each separator keeps a right-to-left part (a Hebrew name) from
  // drawing the separator and the number after it into its own order.
  const lrm = RIGHT_TO_LEFT.test(content) ? "\u200e" : "";
  return { space, dot: `${lrm}${space}${space}·${space}${space}`, arrow: `${lrm}${space}→${space}` };
}

/** `scene_count` as a whole number of scenes: its integer part, 0 for anything not a number >= 0. */
export function sceneCount(value: unknown): number {
  const n =
    typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : Number.NaN;
  return Number.isFinite(n) && n >= 0 ? Math.trunc(n) : 0;
}

/** RFC 3339 text as a date; fraction digits past milliseconds are dropped first. */
function parseTime(value: string | null): Date | null {
  if (!value) return null;
  const date = new Date(value.replace(/(\.\d{3})\d+/, "$1"));
  return Number.isNaN(date.getTime()) ? null : date;
}

/** The header's meta line: author, word count, language code and date, those present. */
export function metaLine(
  manuscript: ReportDocumentProps["manuscript"],
  strings: ReportStrings,
  date: Date,
  marks: Marks,
): string {
  const locale = manuscript.language_code || "en";
  const parts: string[] = [];
  if (manuscript.author) parts.push(manuscript.author);
  if (manuscript.word_count) {
    parts.push(`${new Intl.NumberFormat(locale).format(manuscript.word_count)}${marks.space}${strings.words}`);
  }
  if (manuscript.language_code) parts.push(manuscript.language_code.toUpperCase());
  const day = new Intl.DateTimeFormat(locale, { year: "numeric", month: "long", day: "numeric" }).format(date);
  parts.push(strings.generated.replace("{{date}}", () => day));
  return parts.join(marks.dot);
}

/** The sections a report shows, in document order: the analysis screen's own rule. */
export function reportSections(props: ReportDocumentProps): SectionKey[] {
  return shownSections(props, asAnalysisType(props.analysisType));
}

interface Ctx {
  s: ReportStyles;
  t: ReportStrings;
  marks: Marks;
}

/** The page's text width. */
const TEXT_WIDTH = PAGE.width - 2 * PAGE.paddingSide;

/** A line's width in points, or a function giving it when it depends on another text's width. */
type Width = number | (() => number);

const measure = (style: Style, text: string) => textWidth(Font, style, text);

/**
 * The cost of a break that draws a hyphen, just below a forbidden break's: the line breaker asks
 * for one only inside a word wider than its line, or where a face or script changes inside a
 * word, so the layout takes one only when a line has no other way to end.
 */
const HYPHEN_PENALTY = 9000;

/** Em an alphabetic letter takes on average, for the estimate below. */
const AVERAGE_LETTER_EM = 0.55;

/** Part of a line beyond which a word makes a justified paragraph ragged. */
const LONG_WORD_SHARE = 0.3;

const ALPHABETIC_WORD = /[\p{sc=Latin}\p{sc=Greek}\p{sc=Cyrillic}\p{M}]+/gu;

/**
 * A justified paragraph holding a long word is set ragged right instead: words that fit their
 * line are never hyphenated, so a long compound that just misses a line's end would leave the
 * spaces of that line gaping.
 */
function raggedForLongWords(style: Style, width: Width, paragraph: string): Style {
  if (style.textAlign !== "justify" || typeof style.fontSize !== "number") return style;
  const lineWidth = typeof width === "number" ? width : TEXT_WIDTH;
  const longest = Math.max(0, ...(paragraph.match(ALPHABETIC_WORD) ?? []).map(clusterCount));
  return longest * style.fontSize * AVERAGE_LETTER_EM > LONG_WORD_SHARE * lineWidth
    ? { ...style, textAlign: "left" }
    : style;
}

/**
 * One text of the report, with line breaks for its own style and line width. A block keeps the
 * record's line breaks as one text per line (an empty line holds a no-break space): the library
 * would draw its own line-break character with a face outside the report's; line breaks at its
 * end are left out. Any other text shows on one line of words.
 */
function Txt({
  style,
  width,
  text,
  block = false,
  minPresenceAhead,
}: {
  style: Style;
  width: Width;
  text: string;
  block?: boolean;
  minPresenceAhead?: number;
}) {
  const fits = lineFits(Font, style, width);
  const lines = block
    ? text
        .replace(/\n+$/, "")
        .split("\n")
        .map((line) => line || EMPTY_LINE)
    : [text.replace(/\n+/g, " ")];
  return lines.map((line, i) => (
    <Text
      key={i}
      style={raggedForLongWords(style, width, line)}
      hyphenationCallback={lineBreakHook(fits)}
      hyphenationPenalty={HYPHEN_PENALTY}
      minPresenceAhead={minPresenceAhead}
    >
      {line}
    </Text>
  ));
}

function FieldRow({ ctx, label, value, width }: { ctx: Ctx; label?: string; value: string; width: number }) {
  return (
    <View style={ctx.s.fieldRow}>
      {label !== undefined && (
        <Txt style={ctx.s.fieldKey} width={width} text={label} minPresenceAhead={KEEP_WITH_NEXT} />
      )}
      <Txt style={ctx.s.fieldValue} width={width} text={value} block />
    </View>
  );
}

/** The quote block's rule and padding. */
const QUOTE_INSET = 3 + 2 * 12;

function Quote({ ctx, quote, width }: { ctx: Ctx; quote: string; width: number }) {
  return (
    <View style={ctx.s.quoteBlock}>
      <Txt style={ctx.s.quoteText} width={width - QUOTE_INSET} text={`"${quote}"`} block />
    </View>
  );
}

/** A relationship tag's side padding. */
const TAG_PADDING = 2 * 8;

function CharacterCard({ ctx, arc }: { ctx: Ctx; arc: CharacterArc }) {
  const { s, t, marks } = ctx;
  const n = sceneCount(arc.scene_count);
  const first = text(arc.first_appearance) || MISSING;
  const last = text(arc.last_appearance) || MISSING;
  const name = text(arc.name);
  const summary = text(arc.arc_summary);
  const consistency = text(arc.consistency_notes);
  const relationships = textList(arc.key_relationships);
  const height =
    30 +
    textHeight(name, 15, 1.2, CARD_TEXT_WIDTH) +
    30 +
    textHeight(summary, 10, 1.65, CARD_TEXT_WIDTH) +
    25 +
    (consistency ? 28 + textHeight(consistency, 10, 1.55, CARD_TEXT_WIDTH) : 0) +
    (relationships.length > 0 ? 28 + tagRowHeight(relationships, 9, CARD_TEXT_WIDTH) : 0);
  return (
    <View style={s.charCard} wrap={height > KEEP_WHOLE_LIMIT}>
      <Txt style={s.charName} width={CARD_TEXT_WIDTH} text={name} />
      <Txt
        style={s.charMeta}
        width={CARD_TEXT_WIDTH}
        text={`${n}${marks.space}${n === 1 ? "scene" : "scenes"}${marks.dot}${first}${marks.arrow}${last}`}
      />
      <View style={s.charArcWrap}>
        <Txt style={s.charArc} width={CARD_TEXT_WIDTH} text={summary} block />
      </View>
      {consistency !== "" && (
        <>
          <Txt style={s.charDetailKey} width={CARD_TEXT_WIDTH} text={t.fieldConsistency} />
          <Txt style={s.charDetailValue} width={CARD_TEXT_WIDTH} text={consistency} block />
        </>
      )}
      {relationships.length > 0 && (
        <>
          <Txt style={s.charDetailKey} width={CARD_TEXT_WIDTH} text={t.fieldRelationships} />
          <View style={s.relRow}>
            {relationships.map((entry, i) => (
              <Txt key={i} style={s.relTag} width={CARD_TEXT_WIDTH - TAG_PADDING} text={entry} />
            ))}
          </View>
        </>
      )}
    </View>
  );
}

/** The gap between a thread's name and its badge, and the badge's side padding. */
const THREAD_GAP = 8 + 2 * 7;

function ThreadCard({ ctx, thread }: { ctx: Ctx; thread: PlotThread }) {
  const { s, t, marks } = ctx;
  const open = isOpenThread(thread);
  const badge = open ? s.badgeOpen : s.badgeResolved;
  const label = open ? t.badgeOpen : t.badgeResolved;
  const name = text(thread.name);
  const notes = text(thread.notes);
  let meta = `${t.threadIntroduced}${marks.space}${text(thread.introduced) || MISSING}`;
  if (!open) meta += `${marks.dot}${t.threadResolved}${marks.space}${text(thread.resolved) || MISSING}`;
  const height =
    26 +
    textHeight(name, 12, 1.3, THREAD_TEXT_WIDTH - 80) +
    6 +
    textHeight(meta, 9, "page", THREAD_TEXT_WIDTH) +
    6 +
    (notes ? textHeight(notes, 10, 1.55, THREAD_TEXT_WIDTH) : 0);
  return (
    <View style={s.thread} wrap={height > KEEP_WHOLE_LIMIT}>
      <View style={s.threadHeader}>
        <Txt style={s.threadName} width={() => THREAD_TEXT_WIDTH - THREAD_GAP - measure(badge, label)} text={name} />
        <Txt style={badge} width={THREAD_TEXT_WIDTH} text={label} />
      </View>
      <Txt style={s.threadMeta} width={THREAD_TEXT_WIDTH} text={meta} />
      {notes !== "" && <Txt style={s.threadNotes} width={THREAD_TEXT_WIDTH} text={notes} block />}
    </View>
  );
}

/** The empty note's box: border and padding. */
const EMPTY_INSET = 2 + 2 * 16;

function FindingCards({ ctx, findings, withQuote }: { ctx: Ctx; findings: FindingList; withQuote: boolean }) {
  const { s, t } = ctx;
  if (findings.confirmed.length === 0) {
    return (
      <View style={s.emptyStateWrap}>
        <Txt style={s.emptyState} width={TEXT_WIDTH - EMPTY_INSET} text={t.noneFound} />
      </View>
    );
  }
  return findings.confirmed.map((finding: Finding, i) => (
    <View key={i} style={s.charCard}>
      <Txt
        style={s.sectionLabel}
        width={CARD_TEXT_WIDTH}
        text={text(finding.chapter)}
        minPresenceAhead={KEEP_WITH_NEXT}
      />
      {withQuote ? (
        <Quote ctx={ctx} quote={text(finding.quote)} width={CARD_TEXT_WIDTH} />
      ) : (
        <FieldRow ctx={ctx} label={t.fieldScene} value={text(finding.scene)} width={CARD_TEXT_WIDTH} />
      )}
      <FieldRow ctx={ctx} label={t.fieldIssue} value={text(finding.issue)} width={CARD_TEXT_WIDTH} />
      <FieldRow ctx={ctx} label={t.fieldSuggestion} value={text(finding.suggestion)} width={CARD_TEXT_WIDTH} />
    </View>
  ));
}

function VoiceCard({ ctx, voice }: { ctx: Ctx; voice: DialogueVoice }) {
  const { s, t } = ctx;
  const consistency = text(voice.consistency_notes);
  const quotes = textList(voice.sample_quotes);
  return (
    <View style={s.charCard}>
      <Txt style={s.charName} width={CARD_TEXT_WIDTH} text={text(voice.character)} />
      <FieldRow ctx={ctx} label={t.fieldVoice} value={text(voice.voice_description)} width={CARD_TEXT_WIDTH} />
      {consistency !== "" && (
        <FieldRow ctx={ctx} label={t.fieldConsistency} value={consistency} width={CARD_TEXT_WIDTH} />
      )}
      {quotes.length > 0 && (
        <View style={s.fieldRow}>
          <Txt style={s.fieldKey} width={CARD_TEXT_WIDTH} text={t.fieldSamples} />
          {quotes.map((quote, i) => (
            <Quote key={i} ctx={ctx} quote={quote} width={CARD_TEXT_WIDTH} />
          ))}
        </View>
      )}
    </View>
  );
}

/** The pacing row's middle column less the tension word: table border, row padding, dot, label margin. */
const PACING_CENTER = TEXT_WIDTH - 2 - 2 * 14 - (8 + 12) - 12;

function PacingRow({ ctx, entry }: { ctx: Ctx; entry: PacingEntry }) {
  const { s, t, marks } = ctx;
  const level = entry.tension === "high" ? "High" : entry.tension === "medium" ? "Medium" : "Low";
  const word = { High: t.tensionHigh, Medium: t.tensionMedium, Low: t.tensionLow }[level];
  let chapter = text(entry.chapter);
  if (entry.flag === "sag") chapter += `${marks.dot}${t.pacingSag}`;
  if (entry.flag === "rush") chapter += `${marks.dot}${t.pacingRush}`;
  const notes = text(entry.notes);
  const tension = s[`pacingTension${level}`];
  const center = () => PACING_CENTER - measure(tension, word);
  return (
    <View style={s.pacingRow} wrap={false}>
      <View style={s[`pacingDot${level}`]} />
      <View style={s.pacingCenter}>
        <Txt style={s.pacingChapter} width={center} text={chapter} />
        {notes !== "" && <Txt style={s.pacingNotes} width={center} text={notes} block />}
      </View>
      <Txt style={tension} width={TEXT_WIDTH} text={word} />
    </View>
  );
}

function ThemeCard({ ctx, theme }: { ctx: Ctx; theme: Theme }) {
  const { s, t } = ctx;
  const presence =
    theme.presence === "dominant"
      ? t.presenceDominant
      : theme.presence === "secondary"
        ? t.presenceSecondary
        : t.presenceMinor;
  const chapters = textList(theme.key_chapters);
  const gaps = text(theme.gaps);
  return (
    <View style={s.charCard}>
      <Txt style={s.charName} width={CARD_TEXT_WIDTH} text={text(theme.name)} />
      <Txt style={s.charMeta} width={CARD_TEXT_WIDTH} text={presence} />
      {chapters.length > 0 && (
        <FieldRow ctx={ctx} label={t.fieldKeyChapters} value={chapters.join(", ")} width={CARD_TEXT_WIDTH} />
      )}
      {gaps !== "" && <FieldRow ctx={ctx} label={t.fieldGaps} value={gaps} width={CARD_TEXT_WIDTH} />}
    </View>
  );
}

function Section({ ctx, label, children }: { ctx: Ctx; label: string; children: ReactNode }) {
  return (
    <View style={ctx.s.section}>
      <Txt style={ctx.s.sectionLabel} width={TEXT_WIDTH} text={label} minPresenceAhead={KEEP_WITH_NEXT} />
      {children}
    </View>
  );
}

/** Room the footer keeps for the page number: its margin and "999 / 999". */
const FOOTER_NUMBER = 12 + 40;

/** One page template: every page has the same size, margins and footer. */
function ReportPage({ ctx, title, children }: { ctx: Ctx; title: string; children: ReactNode }) {
  const { s, marks } = ctx;
  return (
    <Page size="A4" style={s.page}>
      {children}
      <View style={s.footer} fixed>
        <Txt style={s.footerTitle} width={TEXT_WIDTH - FOOTER_NUMBER} text={`Quorvel${marks.dot}${title}`} />
        <Text
          style={s.footerText}
          hyphenationCallback={lineBreakHook(lineFits(Font, s.footerText, TEXT_WIDTH))}
          hyphenationPenalty={HYPHEN_PENALTY}
          render={({ pageNumber, totalPages }) => `${pageNumber}${marks.space}/${marks.space}${totalPages}`}
        />
      </View>
    </Page>
  );
}

/** A gap note's bar and padding. */
const GAP_INSET = 3 + 2 * 10;

function sectionBody(key: SectionKey, props: ReportDocumentProps, ctx: Ctx): { label: string; body: ReactNode } {
  const { s, t } = ctx;
  switch (key) {
    case "overall":
      return {
        label: t.sectionOverall,
        body: <Txt style={s.overallText} width={TEXT_WIDTH} text={props.overall} block />,
      };
    case "characters":
      return {
        label: `${t.sectionCharacters}${props.chars.length}`,
        body: props.chars.map((arc, i) => <CharacterCard key={i} ctx={ctx} arc={arc} />),
      };
    case "timeline": {
      const timeline = props.timeline ?? {};
      const notes = text(timeline.notes);
      const gaps = textList(timeline.potential_gaps);
      return {
        label: t.sectionTimeline,
        body: (
          <>
            <FieldRow ctx={ctx} label={t.fieldStructure} value={text(timeline.structure)} width={TEXT_WIDTH} />
            <FieldRow ctx={ctx} label={t.fieldPacing} value={text(timeline.pacing)} width={TEXT_WIDTH} />
            {notes !== "" && <FieldRow ctx={ctx} label={t.fieldNotes} value={notes} width={TEXT_WIDTH} />}
            {gaps.length > 0 && (
              <View style={s.fieldRow}>
                <Txt style={s.fieldKey} width={TEXT_WIDTH} text={t.fieldGaps} />
                {gaps.map((gap, i) => (
                  <View key={i} style={s.gapItemWrap}>
                    <Txt style={s.gapItem} width={TEXT_WIDTH - GAP_INSET} text={gap} block />
                  </View>
                ))}
              </View>
            )}
          </>
        ),
      };
    }
    case "plot": {
      const notes = text(props.plot?.notes);
      return {
        label: t.sectionPlot,
        body: (
          <>
            {notes !== "" && <FieldRow ctx={ctx} value={notes} width={TEXT_WIDTH} />}
            {recordItems(props.plot?.threads).map((thread, i) => (
              <ThreadCard key={i} ctx={ctx} thread={thread} />
            ))}
          </>
        ),
      };
    }
    case "continuity":
      return {
        label: t.sectionContinuity,
        body: <FindingCards ctx={ctx} findings={props.continuityErrors} withQuote />,
      };
    case "dialogue":
      return {
        label: t.sectionDialogue,
        body: props.dialogueVoices.map((voice, i) => <VoiceCard key={i} ctx={ctx} voice={voice} />),
      };
    case "showTell":
      return {
        label: t.sectionShowTell,
        body: <FindingCards ctx={ctx} findings={props.showTellInstances} withQuote />,
      };
    case "onTheNose":
      return { label: t.sectionOnTheNose, body: <FindingCards ctx={ctx} findings={props.onTheNoseItems} withQuote /> };
    case "pacing":
      return {
        label: t.sectionPacing,
        body: (
          <View style={s.pacingTable}>
            {props.pacingMap.map((entry, i) => (
              <View key={i}>
                {i > 0 && <View style={s.pacingDivider} />}
                <PacingRow ctx={ctx} entry={entry} />
              </View>
            ))}
          </View>
        ),
      };
    case "thematic": {
      const coherence = text(props.thematicAnalysis?.coherence_notes);
      return {
        label: t.sectionThematic,
        body: (
          <>
            {coherence !== "" && <FieldRow ctx={ctx} value={coherence} width={TEXT_WIDTH} />}
            {recordItems(props.thematicAnalysis?.themes).map((theme, i) => (
              <ThemeCard key={i} ctx={ctx} theme={theme} />
            ))}
          </>
        ),
      };
    }
    case "deadWeight":
      return {
        label: t.sectionDeadWeight,
        body: <FindingCards ctx={ctx} findings={props.deadWeightScenes} withQuote={false} />,
      };
    case "povBreaks":
      return { label: t.sectionPovBreaks, body: <FindingCards ctx={ctx} findings={props.povBreaks} withQuote /> };
  }
}

/** What each section draws from the record. */
const SECTION_CONTENT: Record<SectionKey, (props: ReportDocumentProps) => unknown> = {
  overall: (p) => p.overall,
  characters: (p) => p.chars,
  timeline: (p) => p.timeline,
  plot: (p) => p.plot,
  continuity: (p) => p.continuityErrors.confirmed,
  dialogue: (p) => p.dialogueVoices,
  showTell: (p) => p.showTellInstances.confirmed,
  onTheNose: (p) => p.onTheNoseItems.confirmed,
  pacing: (p) => p.pacingMap,
  thematic: (p) => p.thematicAnalysis,
  deadWeight: (p) => p.deadWeightScenes.confirmed,
  povBreaks: (p) => p.povBreaks.confirmed,
};

/** Every text the report draws, for choosing the faces it needs: sections it leaves out load none. */
export function reportText(props: ReportDocumentProps): string {
  const sections = reportSections(props);
  const { manuscript, strings, analysisTypeLabel } = props;
  return [
    manuscript.title,
    manuscript.author ?? "",
    analysisTypeLabel,
    ...Object.values(strings),
    JSON.stringify(sections.map((key) => SECTION_CONTENT[key](props))),
  ].join("\n");
}

export function ReportDocument(given: ReportDocumentProps) {
  // Lines are broken and faces chosen on the very text that is drawn.
  const props = drawnValue(given);
  const { manuscript, strings: t, analysisTypeLabel } = props;
  const now = props.now ?? new Date();
  const content = reportText(props);
  const marks = marksFor(manuscript.language_code, content);
  const date = parseTime(props.generatedAt) ?? now;
  const meta = metaLine(manuscript, t, date, marks);
  // The faces are chosen for every text drawn: the findings, and the marks, numbers and dates the report adds.
  const drawn = [content, meta, marks.dot, marks.arrow, MISSING, EMPTY_LINE].join("\n");
  const s = reportStyles(reportFontStacks(reportLanguage(manuscript.language_code), drawn));
  const ctx: Ctx = { s, t, marks };
  const sections = reportSections(props).map((key) => ({ key, ...sectionBody(key, props, ctx) }));
  const overall = sections.find((section) => section.key === "overall");
  const rest = sections.filter((section) => section.key !== "overall");
  return (
    <Document
      title={`${manuscript.title} – ${analysisTypeLabel}`}
      author="Quorvel"
      subject={analysisTypeLabel}
      creator="Quorvel"
      producer="Quorvel"
      creationDate={now}
      language={manuscript.language_code || "en"}
    >
      <ReportPage ctx={ctx} title={manuscript.title}>
        <View style={s.header}>
          <Txt
            style={s.headerAppLabel}
            width={TEXT_WIDTH}
            text={`${t.appLabel}${marks.dot}${analysisTypeLabel.toUpperCase()}`}
          />
          <Txt style={s.headerTitle} width={TEXT_WIDTH} text={manuscript.title} />
          <Txt style={s.headerMeta} width={TEXT_WIDTH} text={meta} />
        </View>
        {overall && (
          <Section ctx={ctx} label={overall.label}>
            {overall.body}
          </Section>
        )}
      </ReportPage>
      {rest.map(({ key, label, body }) => (
        // Every other section starts a page of its own. Separate page elements also keep layout
        // time down: the library lays out again all that follows each break within one element.
        <ReportPage key={key} ctx={ctx} title={manuscript.title}>
          <Section ctx={ctx} label={label}>
            {body}
          </Section>
        </ReportPage>
      ))}
    </Document>
  );
}
