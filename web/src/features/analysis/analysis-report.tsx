/*
 * One stored analysis on screen, with the sections the rule shared with the PDF report shows.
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
import { PlotPanel } from "./plot-panel";
import { CardGridSection } from "./report-parts";
import { shownSections } from "./shown-sections";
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
  const shown = new Set(shownSections(parsed, view));
  const offerDeep =
    view === "standard" && cache.deep_recommended === true && !deepAlreadyExists && !structuralAlreadyExists;

  return (
    <div className="analysis-report">
      {shown.has("overall") && <SummaryCard overall={parsed.overall} generatedAt={cache.generated_at} />}

      {shown.has("characters") && (
        <CardGridSection heading={t("analysis.report_characters", { count: parsed.chars.length })}>
          {parsed.chars.map((char, i) => (
            <AnalysisCharacterCard key={i} char={char} />
          ))}
        </CardGridSection>
      )}

      {(shown.has("timeline") || shown.has("plot")) && (
        <div className="analysis-grid">
          {shown.has("timeline") && parsed.timeline !== null && <TimelinePanel timeline={parsed.timeline} />}
          {shown.has("plot") && parsed.plot !== null && <PlotPanel plot={parsed.plot} />}
        </div>
      )}

      {shown.has("continuity") && (
        <FindingSection
          headingKey="analysis.report_continuity"
          emptyKey="analysis.continuity_empty"
          findings={parsed.continuityErrors}
        />
      )}

      {shown.has("dialogue") && (
        <CardGridSection heading={t("analysis.report_dialogue", { count: parsed.dialogueVoices.length })}>
          {parsed.dialogueVoices.map((voice, i) => (
            <DialogueVoiceCard key={i} voice={voice} />
          ))}
        </CardGridSection>
      )}

      {shown.has("showTell") && (
        <FindingSection
          headingKey="analysis.report_show_tell"
          emptyKey="analysis.show_tell_empty"
          findings={parsed.showTellInstances}
        />
      )}
      {shown.has("onTheNose") && (
        <FindingSection
          headingKey="analysis.report_on_the_nose"
          emptyKey="analysis.on_the_nose_empty"
          findings={parsed.onTheNoseItems}
        />
      )}

      {shown.has("pacing") && <PacingMapCard entries={parsed.pacingMap} />}
      {shown.has("thematic") && parsed.thematicAnalysis !== null && (
        <ThematicSection thematic={parsed.thematicAnalysis} />
      )}
      {shown.has("deadWeight") && (
        <FindingSection
          headingKey="analysis.report_dead_weight"
          emptyKey="analysis.dead_weight_empty"
          findings={parsed.deadWeightScenes}
          sceneInsteadOfQuote
        />
      )}
      {shown.has("povBreaks") && (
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
