/* One character's dialogue voice; a click shows sample quotes and consistency notes. */
import { useTranslation } from "react-i18next";
import { type DialogueVoice, text, textList } from "./parse-analysis-cache";
import { CardHeader, Field } from "./report-parts";
import { useExpander } from "./use-expander";

export function DialogueVoiceCard({ voice }: { voice: DialogueVoice }) {
  const { t } = useTranslation();
  const { expanded, props } = useExpander();
  const quotes = textList(voice.sample_quotes);
  const notes = text(voice.consistency_notes);

  return (
    <div className="analysis-char-card card" {...props}>
      <CardHeader name={text(voice.character)} meta={t("analysis.dialogue_voice")} expanded={expanded} />
      <div className="analysis-char-arc">{text(voice.voice_description)}</div>
      {expanded && (quotes.length > 0 || notes !== "") && (
        <div className="analysis-char-detail">
          {quotes.length > 0 && (
            <div className="analysis-field">
              <div className="analysis-field-key">{t("analysis.dialogue_samples")}</div>
              {quotes.map((quote, i) => (
                <blockquote key={i} className="analysis-voice-quote">
                  &quot;{quote}&quot;
                </blockquote>
              ))}
            </div>
          )}
          {notes !== "" && <Field label={t("analysis.dialogue_consistency")}>{notes}</Field>}
        </div>
      )}
    </div>
  );
}
