/* One character's arc; a click shows its consistency notes and relationships. */
import { useTranslation } from "react-i18next";
import { type CharacterArc, text, textList } from "./parse-analysis-cache";
import { CardHeader, Field } from "./report-parts";
import { useExpander } from "./use-expander";

function metaLine(char: CharacterArc, sceneCount: (count: number) => string): string {
  const parts: string[] = [];
  if (typeof char.scene_count === "number") parts.push(sceneCount(char.scene_count));
  const first = text(char.first_appearance);
  const last = text(char.last_appearance);
  if (first !== "" || last !== "") parts.push(`${first} → ${last}`);
  return parts.join(" · ");
}

export function AnalysisCharacterCard({ char }: { char: CharacterArc }) {
  const { t } = useTranslation();
  const { expanded, props } = useExpander();
  const notes = text(char.consistency_notes);
  const relationships = textList(char.key_relationships);
  const sceneCount = (count: number) =>
    t(count === 1 ? "analysis.scene_count_one" : "analysis.scene_count_other", { count });

  return (
    <div className="analysis-char-card card" {...props}>
      <CardHeader name={text(char.name)} meta={metaLine(char, sceneCount)} expanded={expanded} />
      <div className="analysis-char-arc">{text(char.arc_summary)}</div>
      {expanded && (notes !== "" || relationships.length > 0) && (
        <div className="analysis-char-detail">
          {notes !== "" && <Field label={t("analysis.field_consistency")}>{notes}</Field>}
          {relationships.length > 0 && (
            <div className="analysis-char-rels">
              {relationships.map((name, i) => (
                <span key={i} className="analysis-rel-tag">
                  {name}
                </span>
              ))}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
