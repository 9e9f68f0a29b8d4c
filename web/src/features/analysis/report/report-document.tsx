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
import { Document, Page, Text, View } from "@react-pdf/renderer";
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
} from "../parse-analysis-cache";
import { asAnalysisType } from "../analysis-types";
import { type SectionKey, shownSections } from "../shown-sections";
import { CARD_TEXT_WIDTH, KEEP_WHOLE_LIMIT, THREAD_TEXT_WIDTH, tagRowHeight, textHeight } from "./card-height";
import { reportFontStacks } from "./report-faces";
import { type ReportStrings, reportLanguage } from "./report-strings";
import { type ReportStyles, reportStyles } from "./report-styles";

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

/** Points of what follows that a label needs on its page, so it never ends a page alone. */
const KEEP_WITH_NEXT = 30;

/** Spacing marks of one report: plain spaces, or no-break spaces where the script needs them. */
interface Marks {
  space: string;
  dot: string;
  arrow: string;
}

const RIGHT_TO_LEFT = /[\p{sc=Hebrew}\p{sc=Arabic}]/u;

function marksFor(languageCode: string | null, content: string): Marks {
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

function FieldRow({ ctx, label, value }: { ctx: Ctx; label?: string; value: string }) {
  return (
    <View style={ctx.s.fieldRow}>
      {label !== undefined && (
        <Text style={ctx.s.fieldKey} minPresenceAhead={KEEP_WITH_NEXT}>
          {label}
        </Text>
      )}
      <Text style={ctx.s.fieldValue}>{value}</Text>
    </View>
  );
}

function Quote({ ctx, quote }: { ctx: Ctx; quote: string }) {
  return (
    <View style={ctx.s.quoteBlock}>
      <Text style={ctx.s.quoteText}>{`"${quote}"`}</Text>
    </View>
  );
}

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
      <Text style={s.charName}>{name}</Text>
      <Text style={s.charMeta}>
        {`${n}${marks.space}${n === 1 ? "scene" : "scenes"}${marks.dot}${first}${marks.arrow}${last}`}
      </Text>
      <View style={s.charArcWrap}>
        <Text style={s.charArc}>{summary}</Text>
      </View>
      {consistency !== "" && (
        <>
          <Text style={s.charDetailKey}>{t.fieldConsistency}</Text>
          <Text style={s.charDetailValue}>{consistency}</Text>
        </>
      )}
      {relationships.length > 0 && (
        <>
          <Text style={s.charDetailKey}>{t.fieldRelationships}</Text>
          <View style={s.relRow}>
            {relationships.map((entry, i) => (
              <Text key={i} style={s.relTag}>
                {entry}
              </Text>
            ))}
          </View>
        </>
      )}
    </View>
  );
}

function ThreadCard({ ctx, thread }: { ctx: Ctx; thread: PlotThread }) {
  const { s, t, marks } = ctx;
  const open = isOpenThread(thread);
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
        <Text style={s.threadName}>{name}</Text>
        <Text style={open ? s.badgeOpen : s.badgeResolved}>{open ? t.badgeOpen : t.badgeResolved}</Text>
      </View>
      <Text style={s.threadMeta}>{meta}</Text>
      {notes !== "" && <Text style={s.threadNotes}>{notes}</Text>}
    </View>
  );
}

function FindingCards({ ctx, findings, withQuote }: { ctx: Ctx; findings: FindingList; withQuote: boolean }) {
  const { s, t } = ctx;
  if (findings.confirmed.length === 0) {
    return (
      <View style={s.emptyStateWrap}>
        <Text style={s.emptyState}>{t.noneFound}</Text>
      </View>
    );
  }
  return findings.confirmed.map((finding: Finding, i) => (
    <View key={i} style={s.charCard}>
      <Text style={s.sectionLabel} minPresenceAhead={KEEP_WITH_NEXT}>
        {text(finding.chapter)}
      </Text>
      {withQuote ? (
        <Quote ctx={ctx} quote={text(finding.quote)} />
      ) : (
        <FieldRow ctx={ctx} label={t.fieldScene} value={text(finding.scene)} />
      )}
      <FieldRow ctx={ctx} label={t.fieldIssue} value={text(finding.issue)} />
      <FieldRow ctx={ctx} label={t.fieldSuggestion} value={text(finding.suggestion)} />
    </View>
  ));
}

function VoiceCard({ ctx, voice }: { ctx: Ctx; voice: DialogueVoice }) {
  const { s, t } = ctx;
  const consistency = text(voice.consistency_notes);
  const quotes = textList(voice.sample_quotes);
  return (
    <View style={s.charCard}>
      <Text style={s.charName}>{text(voice.character)}</Text>
      <FieldRow ctx={ctx} label={t.fieldVoice} value={text(voice.voice_description)} />
      {consistency !== "" && <FieldRow ctx={ctx} label={t.fieldConsistency} value={consistency} />}
      {quotes.length > 0 && (
        <View style={s.fieldRow}>
          <Text style={s.fieldKey}>{t.fieldSamples}</Text>
          {quotes.map((quote, i) => (
            <Quote key={i} ctx={ctx} quote={quote} />
          ))}
        </View>
      )}
    </View>
  );
}

function PacingRow({ ctx, entry }: { ctx: Ctx; entry: PacingEntry }) {
  const { s, t, marks } = ctx;
  const level = entry.tension === "high" ? "High" : entry.tension === "medium" ? "Medium" : "Low";
  const word = { High: t.tensionHigh, Medium: t.tensionMedium, Low: t.tensionLow }[level];
  let chapter = text(entry.chapter);
  if (entry.flag === "sag") chapter += `${marks.dot}${t.pacingSag}`;
  if (entry.flag === "rush") chapter += `${marks.dot}${t.pacingRush}`;
  const notes = text(entry.notes);
  return (
    <View style={s.pacingRow} wrap={false}>
      <View style={s[`pacingDot${level}`]} />
      <View style={s.pacingCenter}>
        <Text style={s.pacingChapter}>{chapter}</Text>
        {notes !== "" && <Text style={s.pacingNotes}>{notes}</Text>}
      </View>
      <Text style={s[`pacingTension${level}`]}>{word}</Text>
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
      <Text style={s.charName}>{text(theme.name)}</Text>
      <Text style={s.charMeta}>{presence}</Text>
      {chapters.length > 0 && <FieldRow ctx={ctx} label={t.fieldKeyChapters} value={chapters.join(", ")} />}
      {gaps !== "" && <FieldRow ctx={ctx} label={t.fieldGaps} value={gaps} />}
    </View>
  );
}

function Section({ ctx, label, children }: { ctx: Ctx; label: string; children: ReactNode }) {
  return (
    <View style={ctx.s.section}>
      <Text style={ctx.s.sectionLabel} minPresenceAhead={KEEP_WITH_NEXT}>
        {label}
      </Text>
      {children}
    </View>
  );
}

/** One page template: every page has the same size, margins and footer. */
function ReportPage({ ctx, title, children }: { ctx: Ctx; title: string; children: ReactNode }) {
  const { s, marks } = ctx;
  return (
    <Page size="A4" style={s.page}>
      {children}
      <View style={s.footer} fixed>
        <Text style={s.footerTitle}>{`Quorvel${marks.dot}${title}`}</Text>
        <Text
          style={s.footerText}
          render={({ pageNumber, totalPages }) => `${pageNumber}${marks.space}/${marks.space}${totalPages}`}
        />
      </View>
    </Page>
  );
}

function sectionBody(key: SectionKey, props: ReportDocumentProps, ctx: Ctx): { label: string; body: ReactNode } {
  const { s, t } = ctx;
  switch (key) {
    case "overall":
      return { label: t.sectionOverall, body: <Text style={s.overallText}>{props.overall}</Text> };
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
            <FieldRow ctx={ctx} label={t.fieldStructure} value={text(timeline.structure)} />
            <FieldRow ctx={ctx} label={t.fieldPacing} value={text(timeline.pacing)} />
            {notes !== "" && <FieldRow ctx={ctx} label={t.fieldNotes} value={notes} />}
            {gaps.length > 0 && (
              <View style={s.fieldRow}>
                <Text style={s.fieldKey}>{t.fieldGaps}</Text>
                {gaps.map((gap, i) => (
                  <View key={i} style={s.gapItemWrap}>
                    <Text style={s.gapItem}>{gap}</Text>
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
            {notes !== "" && <FieldRow ctx={ctx} value={notes} />}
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
            {coherence !== "" && <FieldRow ctx={ctx} value={coherence} />}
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

/** Every text the report may draw, for choosing the faces it needs. */
function reportText(props: ReportDocumentProps): string {
  const { manuscript, strings, analysisTypeLabel } = props;
  return [
    manuscript.title,
    manuscript.author ?? "",
    analysisTypeLabel,
    ...Object.values(strings),
    props.overall,
    JSON.stringify([
      props.chars,
      props.timeline,
      props.plot,
      props.continuityErrors.confirmed,
      props.dialogueVoices,
      props.showTellInstances.confirmed,
      props.onTheNoseItems.confirmed,
      props.pacingMap,
      props.thematicAnalysis,
      props.deadWeightScenes.confirmed,
      props.povBreaks.confirmed,
    ]),
  ].join("\n");
}

export function ReportDocument(props: ReportDocumentProps) {
  const { manuscript, strings: t, analysisTypeLabel } = props;
  const now = props.now ?? new Date();
  const content = reportText(props);
  const marks = marksFor(manuscript.language_code, content);
  const s = reportStyles(reportFontStacks(reportLanguage(manuscript.language_code), content));
  const ctx: Ctx = { s, t, marks };
  const date = parseTime(props.generatedAt) ?? now;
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
          <Text style={s.headerAppLabel}>{`${t.appLabel}${marks.dot}${analysisTypeLabel.toUpperCase()}`}</Text>
          <Text style={s.headerTitle}>{manuscript.title}</Text>
          <Text style={s.headerMeta}>{metaLine(manuscript, t, date, marks)}</Text>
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
