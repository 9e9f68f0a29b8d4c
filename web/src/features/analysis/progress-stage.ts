/*
 * The story the progress view tells while the service works, as a pure function of the seconds
 * since the run began. The service reports no progress, so the story is drawn from the word
 * count and the type alone:
 *
 *   pass 1  0 <= t < 12            orientation: "mapping", then "building a guide" from 6 s
 *   pass 2  12 <= t < 12 + V * R   reading: V batches of R seconds, G chapters each, of Z chapters
 *   pass 3  after that             synthesis: the type's messages in turn, 15 s each, repeating
 *
 * with W the word count (60,000 when unknown), V = max(1, ceil(W / 15,000)) batches,
 * Z = max(4, ceil(W / 3,500)) chapters, G = max(1, round(Z / V)) chapters per batch and
 * R = 16 s per batch for a standard run, 30 s for deep and structural ones.
 */
import type { AnalysisType } from "@/lib/bridge/records";

export const ORIENTATION_SECONDS = 12;
const GUIDE_FROM_SECONDS = 6;
const DEFAULT_WORD_COUNT = 60_000;
const WORDS_PER_BATCH = 15_000;
const WORDS_PER_CHAPTER = 3_500;
const SYNTHESIS_MESSAGE_SECONDS = 15;

const SECONDS_PER_BATCH: Record<AnalysisType, number> = { standard: 16, deep: 30, structural: 30 };

const PASS_LABELS: Record<AnalysisType, [string, string, string]> = {
  standard: ["analysis.pass1_label", "analysis.pass2_label", "analysis.pass3_label"],
  deep: ["analysis.pass1_label", "analysis.pass2_label_deep", "analysis.pass3_label_deep"],
  structural: ["analysis.pass1_label", "analysis.pass2_label_structural", "analysis.pass3_label_structural"],
};

const SYNTHESIS_MESSAGES: Record<AnalysisType, string[]> = {
  standard: ["analysis.msg_synth_1", "analysis.msg_synth_2", "analysis.msg_synth_3"],
  deep: ["analysis.msg_synth_deep_1", "analysis.msg_synth_deep_2", "analysis.msg_synth_2", "analysis.msg_synth_3"],
  structural: [
    "analysis.msg_synth_structural_1",
    "analysis.msg_synth_structural_2",
    "analysis.msg_synth_structural_3",
    "analysis.msg_synth_3",
  ],
};

export interface ProgressStage {
  pass: 1 | 2 | 3;
  /** Catalogue key of the phase label. */
  phaseKey: string;
  /** Catalogue key of the message and the values it takes. */
  messageKey: string;
  values: Record<string, number>;
}

export interface ReadingPlan {
  batches: number;
  chapters: number;
  chaptersPerBatch: number;
  secondsPerBatch: number;
}

export function readingPlan(wordCount: number | null | undefined, type: AnalysisType): ReadingPlan {
  const words = wordCount ?? DEFAULT_WORD_COUNT;
  const batches = Math.max(1, Math.ceil(words / WORDS_PER_BATCH));
  const chapters = Math.max(4, Math.ceil(words / WORDS_PER_CHAPTER));
  // Half rounds up: Math.round does exactly that for these positive ratios.
  const chaptersPerBatch = Math.max(1, Math.round(chapters / batches));
  return { batches, chapters, chaptersPerBatch, secondsPerBatch: SECONDS_PER_BATCH[type] };
}

export function progressStage(
  elapsed: number,
  wordCount: number | null | undefined,
  type: AnalysisType,
): ProgressStage {
  const t = Math.max(0, elapsed);
  const [pass1, pass2, pass3] = PASS_LABELS[type];
  if (t < ORIENTATION_SECONDS) {
    const messageKey = t < GUIDE_FROM_SECONDS ? "analysis.msg_mapping" : "analysis.msg_guide";
    return { pass: 1, phaseKey: pass1, messageKey, values: {} };
  }

  const plan = readingPlan(wordCount, type);
  const reading = t - ORIENTATION_SECONDS;
  if (reading < plan.batches * plan.secondsPerBatch) {
    const batch = Math.min(Math.floor(reading / plan.secondsPerBatch), plan.batches - 1);
    const start = batch * plan.chaptersPerBatch + 1;
    const end = Math.min((batch + 1) * plan.chaptersPerBatch, plan.chapters);
    if (start === end) {
      return {
        pass: 2,
        phaseKey: pass2,
        messageKey: "analysis.msg_reading_single",
        values: { n: start, total: plan.chapters },
      };
    }
    return {
      pass: 2,
      phaseKey: pass2,
      messageKey: "analysis.msg_reading_range",
      values: { start, end, total: plan.chapters },
    };
  }

  const messages = SYNTHESIS_MESSAGES[type];
  const synthesis = reading - plan.batches * plan.secondsPerBatch;
  const messageKey = messages[Math.floor(synthesis / SYNTHESIS_MESSAGE_SECONDS) % messages.length] ?? "";
  return { pass: 3, phaseKey: pass3, messageKey, values: {} };
}
