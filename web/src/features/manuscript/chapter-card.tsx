import { useTranslation } from "react-i18next";
import type { ChapterGroup } from "./chapter-groups";

/** One chapter: its accent colour, its share of the words, its scenes and who appears in them. */
export function ChapterCard({ group, wordTotal }: { group: ChapterGroup; wordTotal: number }) {
  const { t } = useTranslation();
  const sceneCount = group.scenes.length;
  const share = wordTotal > 0 ? (group.wordCount / wordTotal) * 100 : 0;
  return (
    <div className="chapter-card card">
      <div className="chapter-card-inner">
        <div className="chapter-card-accent" style={{ background: group.color }} />
        <div className="chapter-card-body">
          <div className="chapter-card-top">
            <span className="chapter-card-label">
              {group.number !== null
                ? t("manuscript.chapter", { n: group.number })
                : t("manuscript.chapter_unlabelled")}
            </span>
            <span className="chapter-card-meta">
              <span>
                {sceneCount} {t(sceneCount === 1 ? "manuscript.scene_one" : "manuscript.scene_other")}
              </span>
              <span className="chapter-meta-sep">·</span>
              {/* "207 words": the library's word count text keeps each language's own spelling and order. */}
              <span>{t("library.words", { count: group.wordCount.toLocaleString() })}</span>
            </span>
          </div>
          <div className="chapter-wc-track">
            <div className="chapter-wc-fill" style={{ width: `${share}%`, background: group.color }} />
          </div>
          <div className="chapter-scene-list">
            {group.scenes.map((scene, i) => (
              <div key={scene.id} className="chapter-scene-row">
                <span className="chapter-scene-num">{i + 1}</span>
                <div className="chapter-scene-body">
                  <span className="chapter-scene-title">
                    {scene.title ?? t("manuscript.scene_n", { n: scene.scene_number ?? i + 1 })}
                  </span>
                  {scene.synopsis !== null && <span className="chapter-scene-synopsis">{scene.synopsis}</span>}
                </div>
                {scene.word_count !== null && (
                  <span className="chapter-scene-wc">
                    {t("manuscript.scene_words", { count: scene.word_count.toLocaleString() })}
                  </span>
                )}
              </div>
            ))}
          </div>
          {group.characterNames.length > 0 && (
            <div className="chapter-chars">
              {group.characterNames.map((name) => (
                <span
                  key={name}
                  className="chapter-char-tag"
                  style={{ color: group.color, background: `${group.color}18` }}
                >
                  {name}
                </span>
              ))}
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
