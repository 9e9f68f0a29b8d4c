/*
 * One manuscript's overview: its figures, its chapters with their scenes and cast, and its
 * characters, with the title and author editable in place. The data is the screen's own,
 * read once per visit; a save changes the header on screen without reading anything again.
 */
import { useLayoutEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useParams } from "react-router";
import { Breadcrumb } from "@/components/breadcrumb";
import { ErrorBanner } from "@/components/error-banner";
import { LoadingState } from "@/components/loading-state";
import { updateManuscript } from "@/lib/bridge/commands";
import type { Manuscript } from "@/lib/bridge/records";
import { failureText } from "@/lib/bridge/transport";
import { ChapterCard } from "./chapter-card";
import { groupScenesByChapter } from "./chapter-groups";
import { CharacterCard } from "./character-card";
import { InlineEdit, authorToSave, titleToSave } from "./inline-edit";
import { StatBlock } from "./stat-block";
import { useManuscriptOverview } from "./use-manuscript-overview";

export function ManuscriptPage() {
  const { id = "" } = useParams();
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { manuscript, scenes, characters, links, loading, error, setError, patchManuscript } =
    useManuscriptOverview(id);
  // A save sends the other field as it stands at that moment, not as it stood when the editor opened.
  const latest = useRef<Manuscript | null>(null);
  useLayoutEffect(() => {
    latest.current = manuscript;
  });

  if (loading) return <LoadingState />;
  if (error !== null || manuscript === null) {
    return (
      <div className="page-body">
        <ErrorBanner text={error ?? t("manuscript.not_found")} />
        <button type="button" className="btn btn-ghost" onClick={() => void navigate("/library")}>
          {t("manuscript.back_library")}
        </button>
      </div>
    );
  }

  const save = async (title: string, author: string | null) => {
    try {
      await updateManuscript(id, title, author);
      patchManuscript({ title, author });
    } catch (failure) {
      setError(failureText(failure));
    }
  };

  const saveTitle = async (text: string) => {
    const current = latest.current;
    const title = current && titleToSave(text, current.title);
    if (current && title) await save(title, current.author);
  };

  const saveAuthor = async (text: string) => {
    const current = latest.current;
    const author = current ? authorToSave(text, current.author) : undefined;
    if (current && author !== undefined) await save(current.title, author);
  };

  const groups = groupScenesByChapter(scenes, links);
  const wordTotal = manuscript.word_count ?? scenes.reduce((sum, s) => sum + (s.word_count ?? 0), 0);

  return (
    <>
      <div className="page-header">
        <div className="detail-heading">
          <Breadcrumb steps={[{ to: "/library", label: t("nav.library") }]} />
          <InlineEdit
            shown={manuscript.title}
            initial={manuscript.title}
            viewClassName="page-title"
            inputClassName="inline-edit-title"
            heading
            onCommit={saveTitle}
          />
          <InlineEdit
            shown={manuscript.author ?? t("manuscript.unknown_author")}
            initial={manuscript.author ?? ""}
            viewClassName="page-subtitle"
            inputClassName="inline-edit-author"
            onCommit={saveAuthor}
          />
        </div>
        <div className="detail-actions">
          <button type="button" className="btn btn-ghost" onClick={() => void navigate(`/manuscript/${id}/characters`)}>
            {t("manuscript.btn_characters")}
          </button>
          <button type="button" className="btn btn-primary" onClick={() => void navigate(`/manuscript/${id}/analysis`)}>
            {t("manuscript.btn_analyse")}
          </button>
        </div>
      </div>
      <div className="page-body">
        <div className="detail-stats">
          <StatBlock label={t("manuscript.stat_words")} value={wordTotal.toLocaleString()} />
          <StatBlock label={t("manuscript.stat_chapters")} value={String(groups.length)} />
          <StatBlock label={t("manuscript.stat_scenes")} value={String(scenes.length)} />
          <StatBlock label={t("manuscript.stat_characters")} value={String(characters.length)} />
          {manuscript.language_code !== null && (
            <StatBlock label={t("manuscript.stat_language")} value={manuscript.language_code.toUpperCase()} small />
          )}
        </div>
        {groups.length > 0 && (
          <section className="detail-section">
            <h2 className="section-heading">{t("manuscript.section_structure")}</h2>
            <div className="chapter-list">
              {groups.map((group) => (
                <ChapterCard key={group.key} group={group} wordTotal={wordTotal} />
              ))}
            </div>
          </section>
        )}
        {characters.length > 0 && (
          <section>
            <h2 className="section-heading">{t("manuscript.section_characters", { count: characters.length })}</h2>
            <div className="character-grid">
              {characters.map((character) => (
                <CharacterCard key={character.id} character={character} />
              ))}
            </div>
          </section>
        )}
      </div>
    </>
  );
}
