/*
 * The report's page, text and box styles, in PDF points. Faces come from the report's font
 * stacks (the body stack stands for Charter, the display stack for Fraunces); weight 600 of
 * the body face is drawn with its bold.
 *
 * Line heights: the PDF library drops a text drawn by a render function (the page numbers)
 * when that text or any of its ancestors, the page included, has a line height. So the page
 * and the footer set none, and every other text style carries its own; "16pt" is the page's
 * 10 pt x 1.6 line that such texts would otherwise inherit.
 */
import type { Styles } from "@react-pdf/renderer";
import type { FontStacks } from "../typesetting/font-stacks";

export const COLOURS = {
  accent: "#7c5cdb",
  ink: "#1c1c1e",
  muted: "#6e6e73",
  rule: "#e5e3df",
  tagTint: "#ede9f8",
  gapBackground: "#fff8e6",
  gapBar: "#e8a020",
  resolvedText: "#2d7a4f",
  resolvedBackground: "#e3f5ec",
  openText: "#b05a1a",
  openBackground: "#fde8d8",
  low: "#bbb",
} as const;

export const PAGE = {
  width: 595.28,
  height: 841.89,
  paddingTop: 52,
  paddingSide: 52,
  paddingBottom: 64,
} as const;

const INHERITED_LINE = "16pt";

export function reportStyles(fonts: FontStacks) {
  const body = { fontFamily: fonts.body };
  const display = { fontFamily: fonts.display, fontWeight: 600 };
  const label = { ...body, fontWeight: 600, fontSize: 7, lineHeight: INHERITED_LINE };
  const badge = {
    ...label,
    letterSpacing: 0.5,
    paddingTop: 3,
    paddingBottom: 3,
    paddingLeft: 7,
    paddingRight: 7,
    borderRadius: 8,
    flexShrink: 0,
  };
  const tension = {
    ...body,
    fontWeight: 600,
    fontSize: 9,
    lineHeight: INHERITED_LINE,
    letterSpacing: 0.5,
    marginLeft: 12,
    flexShrink: 0,
  };
  const dot = { width: 8, height: 8, marginTop: 3, marginRight: 12, flexShrink: 0 };

  return {
    page: {
      ...body,
      fontWeight: 400,
      fontSize: 10,
      color: COLOURS.ink,
      paddingTop: PAGE.paddingTop,
      paddingLeft: PAGE.paddingSide,
      paddingRight: PAGE.paddingSide,
      paddingBottom: PAGE.paddingBottom,
    },

    headerAppLabel: { ...label, color: COLOURS.accent, letterSpacing: 2, marginBottom: 14 },
    headerTitle: { ...display, fontSize: 28, color: COLOURS.ink, lineHeight: 1.2, marginBottom: 8 },
    headerMeta: { ...body, fontSize: 10, color: COLOURS.muted, lineHeight: 1.5 },
    sectionLabel: {
      ...display,
      fontSize: 9,
      color: COLOURS.accent,
      lineHeight: INHERITED_LINE,
      letterSpacing: 1.5,
      marginBottom: 12,
    },
    overallText: { ...body, fontSize: 11, color: COLOURS.ink, lineHeight: 1.8, textAlign: "justify" },
    fieldKey: { ...label, color: COLOURS.muted, letterSpacing: 0.8, marginBottom: 4 },
    fieldValue: { ...body, fontSize: 10, color: COLOURS.ink, lineHeight: 1.65, textAlign: "justify" },
    gapItem: { ...body, fontSize: 10, color: COLOURS.ink, lineHeight: 1.5 },
    threadName: { ...display, fontSize: 12, color: COLOURS.ink, lineHeight: 1.3, flexGrow: 1, flexShrink: 1 },
    badgeResolved: { ...badge, color: COLOURS.resolvedText, backgroundColor: COLOURS.resolvedBackground },
    badgeOpen: { ...badge, color: COLOURS.openText, backgroundColor: COLOURS.openBackground },
    threadMeta: { ...body, fontSize: 9, color: COLOURS.muted, lineHeight: INHERITED_LINE, marginBottom: 6 },
    threadNotes: { ...body, fontSize: 10, color: COLOURS.ink, lineHeight: 1.55, textAlign: "justify" },
    charName: { ...display, fontSize: 15, color: COLOURS.ink, lineHeight: 1.2, marginBottom: 4 },
    charMeta: { ...body, fontSize: 9, color: COLOURS.muted, lineHeight: INHERITED_LINE, marginBottom: 10 },
    charArc: { ...body, fontSize: 10, color: COLOURS.ink, lineHeight: 1.65, textAlign: "justify" },
    charDetailKey: { ...label, color: COLOURS.muted, letterSpacing: 0.6, marginTop: 8, marginBottom: 4 },
    charDetailValue: { ...body, fontSize: 10, color: COLOURS.ink, lineHeight: 1.55, textAlign: "justify" },
    relTag: {
      ...body,
      fontSize: 9,
      color: COLOURS.accent,
      backgroundColor: COLOURS.tagTint,
      lineHeight: INHERITED_LINE,
      paddingTop: 3,
      paddingBottom: 3,
      paddingLeft: 8,
      paddingRight: 8,
      borderRadius: 8,
      marginRight: 5,
      marginBottom: 5,
    },
    quoteText: { ...body, fontStyle: "italic", fontSize: 10, color: COLOURS.muted, lineHeight: 1.6 },
    pacingChapter: {
      ...body,
      fontWeight: 600,
      fontSize: 11,
      color: COLOURS.ink,
      lineHeight: INHERITED_LINE,
      marginBottom: 3,
    },
    pacingNotes: { ...body, fontSize: 10, color: COLOURS.muted, lineHeight: 1.5 },
    pacingTensionHigh: { ...tension, color: COLOURS.accent },
    pacingTensionMedium: { ...tension, color: COLOURS.muted },
    pacingTensionLow: { ...tension, color: COLOURS.low },
    emptyState: { ...body, fontStyle: "italic", fontSize: 10, color: COLOURS.muted, lineHeight: INHERITED_LINE },
    // No line height: the page number beside it is drawn by a render function.
    footerText: { ...body, fontSize: 8, color: COLOURS.muted },
    footerTitle: {
      ...body,
      fontSize: 8,
      color: COLOURS.muted,
      flexShrink: 1,
      marginRight: 12,
      maxLines: 1,
      textOverflow: "ellipsis",
    },

    header: { marginBottom: 32, paddingBottom: 24, borderBottomWidth: 1, borderBottomColor: COLOURS.rule },
    section: { marginBottom: 32 },
    fieldRow: { marginBottom: 14 },
    gapItemWrap: {
      paddingTop: 6,
      paddingBottom: 6,
      paddingLeft: 10,
      paddingRight: 10,
      backgroundColor: COLOURS.gapBackground,
      borderLeftWidth: 3,
      borderLeftColor: COLOURS.gapBar,
      marginBottom: 5,
    },
    thread: {
      paddingTop: 12,
      paddingBottom: 12,
      paddingLeft: 14,
      paddingRight: 14,
      borderWidth: 1,
      borderColor: COLOURS.rule,
      borderRadius: 4,
      marginBottom: 10,
    },
    threadHeader: {
      flexDirection: "row",
      alignItems: "flex-start",
      justifyContent: "space-between",
      gap: 8,
      marginBottom: 6,
    },
    charCard: {
      paddingTop: 14,
      paddingBottom: 14,
      paddingLeft: 16,
      paddingRight: 16,
      borderWidth: 1,
      borderColor: COLOURS.rule,
      borderRadius: 6,
      marginBottom: 12,
    },
    charArcWrap: { paddingBottom: 12, marginBottom: 12, borderBottomWidth: 1, borderBottomColor: COLOURS.rule },
    relRow: { flexDirection: "row", flexWrap: "wrap", marginTop: 6 },
    quoteBlock: {
      paddingTop: 8,
      paddingBottom: 8,
      paddingLeft: 12,
      paddingRight: 12,
      borderLeftWidth: 3,
      borderLeftColor: COLOURS.rule,
      marginBottom: 10,
    },
    pacingTable: { borderWidth: 1, borderColor: COLOURS.rule, borderRadius: 4 },
    pacingRow: {
      flexDirection: "row",
      alignItems: "flex-start",
      paddingTop: 10,
      paddingBottom: 10,
      paddingLeft: 14,
      paddingRight: 14,
    },
    pacingDivider: { height: 1, backgroundColor: COLOURS.rule, marginLeft: 14, marginRight: 14 },
    pacingDotHigh: { ...dot, backgroundColor: COLOURS.accent },
    pacingDotMedium: { ...dot, backgroundColor: COLOURS.muted },
    pacingDotLow: { ...dot, backgroundColor: COLOURS.low },
    pacingCenter: { flexGrow: 1, flexShrink: 1, flexBasis: 0 },
    emptyStateWrap: {
      paddingTop: 12,
      paddingBottom: 12,
      paddingLeft: 16,
      paddingRight: 16,
      borderWidth: 1,
      borderColor: COLOURS.rule,
      borderRadius: 4,
    },
    footer: {
      position: "absolute",
      bottom: 28,
      left: PAGE.paddingSide,
      right: PAGE.paddingSide,
      // At least 20 high rather than exactly: the CJK faces' line is taller than the 11 points
      // left inside, and a line that does not fit its box is dropped.
      minHeight: 20,
      flexDirection: "row",
      alignItems: "center",
      justifyContent: "space-between",
      borderTopWidth: 1,
      borderTopColor: COLOURS.rule,
      paddingTop: 8,
    },
  } satisfies Styles;
}

export type ReportStyles = ReturnType<typeof reportStyles>;
