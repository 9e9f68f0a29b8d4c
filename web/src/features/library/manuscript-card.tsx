import { memo } from "react";
import { useTranslation } from "react-i18next";
import type { Manuscript } from "@/lib/bridge/records";

interface Props {
  manuscript: Manuscript;
  onOpen: (id: string) => void;
  onDelete: (id: string) => void;
}

/** One manuscript of the library. A click anywhere opens it, except on Delete. */
export const ManuscriptCard = memo(function ManuscriptCard({ manuscript, onOpen, onDelete }: Props) {
  const { t } = useTranslation();
  const { id, title, author, word_count, file_format, language_code } = manuscript;
  return (
    <div className="card manuscript-card" onClick={() => onOpen(id)}>
      <div className="manuscript-card-title" title={title}>
        {title}
      </div>
      <div className="manuscript-card-author" title={author ?? undefined}>
        {author ?? t("library.unknown_author")}
      </div>
      <div className="manuscript-card-meta">
        {word_count !== null && (
          <span className="meta-pill">{t("library.words", { count: word_count.toLocaleString() })}</span>
        )}
        {file_format !== null && <span className="meta-pill neutral">.{file_format}</span>}
        {language_code !== null && <span className="meta-pill neutral">{language_code.toUpperCase()}</span>}
      </div>
      <div className="manuscript-card-actions">
        {/* Its click reaches the card, which opens the manuscript once. */}
        <button type="button" className="btn btn-outline manuscript-card-open">
          {t("library.open")}
        </button>
        <button
          type="button"
          className="btn btn-danger"
          data-focus-kind="delete"
          onClick={(e) => {
            e.stopPropagation();
            onDelete(id);
          }}
        >
          {t("library.delete")}
        </button>
      </div>
    </div>
  );
});
