/*
 * One stored analysis on screen. Every analysis has the summary, characters, timeline and plot
 * threads; a deep one adds continuity, dialogue voices, show vs. tell and on-the-nose dialogue;
 * a structural one adds dialogue voices, the pacing map, themes, dead weight and POV breaks.
 * The row is parsed afresh on every draw; a row that does not parse throws to the error
 * boundary the screen puts around this view.
 */
import { useTranslation } from "react-i18next";
import type { AnalysisCache } from "@/lib/bridge/records";
import { AnalysisCharacterCard } from "./analysis-character-card";
import { DeepOfferCard } from "./deep-offer-card";
import { DialogueVoiceCard } from "./dialogue-voice-card";
import { FindingSection } from "./finding-section";
import { PacingMapCard } from "./pacing-map-card";
import { analysisView, parseAnalysisCache } from "./parse-analysis-cache";
import { PlotPanel, hasPlotContent } from "./plot-panel";
import { CardGridSection } from "./report-parts";
import { SummaryCard } from "./summary-card";
import { ThematicSection } from "./thematic-section";
import { TimelinePanel } from "./timeline-panel";

export interface AnalysisReportProps {
  cache: AnalysisCache;
  onRunDeep: () => void;
  deepAlreadyExists: boolean;
  structuralAlreadyExists: boolean;
}

export function AnalysisReport({ cache, onRunDeep, deepAlreadyExists, structuralAlreadyExists }: AnalysisReportProps) {
  const { t } = useTranslation();
  const parsed = parseAnalysisCache(cache);
  const view = analysisView(cache);
  const deep = view === "deep";
  const structural = view === "structural";
  const plot = hasPlotContent(parsed.plot) ? parsed.plot : null;
  const offerDeep = view === "standard" && cache.deep_recommended === true && !deepAlreadyExists && !structuralAlreadyExists;

  return (
    <div className="analysis-report">
      {parsed.overall !== "" && <SummaryCard overall={parsed.overall} generatedAt={cache.generated_at} />}

      {parsed.chars.length > 0 && (
        <CardGridSection heading={t("analysis.report_characters", { count: parsed.chars.length })}>
          {parsed.chars.map((char, i) => (
            <AnalysisCharacterCard key={i} char={char} />
          ))}
        </CardGridSection>
      )}

      {(parsed.timeline !== null || plot !== null) && (
        <div className="analysis-grid">
          {parsed.timeline !== null && <TimelinePanel timeline={parsed.timeline} />}
          {plot !== null && <PlotPanel plot={plot} />}
        </div>
      )}

      {deep && (
        <FindingSection
          headingKey="analysis.report_continuity"
          emptyKey="analysis.continuity_empty"
          findings={parsed.continuityErrors}
        />
      )}

      {(deep || structural) && parsed.dialogueVoices.length > 0 && (
        <CardGridSection heading={t("analysis.report_dialogue", { count: parsed.dialogueVoices.length })}>
          {parsed.dialogueVoices.map((voice, i) => (
            <DialogueVoiceCard key={i} voice={voice} />
          ))}
        </CardGridSection>
      )}

      {deep && (
        <FindingSection
          headingKey="analysis.report_show_tell"
          emptyKey="analysis.show_tell_empty"
          findings={parsed.showTellInstances}
        />
      )}
      {deep && (
        <FindingSection
          headingKey="analysis.report_on_the_nose"
          emptyKey="analysis.on_the_nose_empty"
          findings={parsed.onTheNoseItems}
        />
      )}

      {structural && parsed.pacingMap.length > 0 && <PacingMapCard entries={parsed.pacingMap} />}
      {structural && parsed.thematicAnalysis !== null && <ThematicSection thematic={parsed.thematicAnalysis} />}
      {structural && (
        <FindingSection
          headingKey="analysis.report_dead_weight"
          emptyKey="analysis.dead_weight_empty"
          findings={parsed.deadWeightScenes}
          sceneInsteadOfQuote
        />
      )}
      {structural && (
        <FindingSection
          headingKey="analysis.report_pov_breaks"
          emptyKey="analysis.pov_breaks_empty"
          findings={parsed.povBreaks}
        />
      )}

      {offerDeep && <DeepOfferCard onRunDeep={onRunDeep} />}
    </div>
  );
}
