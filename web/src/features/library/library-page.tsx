/*
 * The library: a greeting, the user's manuscripts as cards, the import road (file dialog,
 * import, name verification, then the new manuscript's character review) and deletion after
 * a native confirmation. The list lives in the app store and is read afresh on every visit.
 */
import { type ReactNode, useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { ErrorBanner } from "@/components/error-banner";
import { LoadingState } from "@/components/loading-state";
import { currentAccessToken } from "@/lib/auth/access-token";
import { useAuth } from "@/lib/auth/auth-context";
import { verifyPendingCharacters } from "@/lib/bridge/commands";
import { confirmDialog } from "@/lib/bridge/plugins";
import { failureText } from "@/lib/bridge/transport";
import { useFocusKeeper } from "@/lib/hooks/use-focus-keeper";
import { useAppStore } from "@/lib/store/app-store";
import { firstName } from "./first-name";
import { ManuscriptCard } from "./manuscript-card";
import { useRevealedCount } from "./use-revealed-count";

const GREETING_COUNT = 8;

function subtitleKey(count: number): string {
  if (count === 0) return "library.subtitle_zero";
  return count === 1 ? "library.subtitle_one" : "library.subtitle_other";
}

export function LibraryPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { user } = useAuth();
  const manuscripts = useAppStore((s) => s.manuscripts);
  const isLoading = useAppStore((s) => s.isLoading);
  const isImporting = useAppStore((s) => s.isImporting);
  const error = useAppStore((s) => s.error);
  const { loadManuscripts, importManuscript, deleteManuscript, clearError, showError } = useAppStore.getState();
  const [greetingIndex] = useState(() => Math.floor(Math.random() * GREETING_COUNT));
  const [verifying, setVerifying] = useState(false);
  // Until this visit's read is in, the store's list is the last visit's: the spinner shows instead.
  const [listed, setListed] = useState(false);
  const waiting = isLoading || !listed;
  const revealed = useRevealedCount(waiting ? 0 : manuscripts.length);
  // A deleted card leaves with its focused button: focus goes on to the next card's.
  const screenRoot = useRef<HTMLDivElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  useFocusKeeper(screenRoot, heading);

  useEffect(() => {
    let current = true;
    void loadManuscripts().then(() => {
      if (current) setListed(true);
    });
    return () => {
      current = false;
    };
  }, [loadManuscripts]);

  const name = firstName(user);
  const title = name === null ? t("library.title") : t(`library.greetings.${greetingIndex}`, { name });
  const busy = isImporting || verifying;

  const onImport = async () => {
    const record = await importManuscript(t("library.import_filter"));
    if (record === null) return;
    setVerifying(true);
    try {
      await verifyPendingCharacters(record.id, currentAccessToken());
    } catch {
      // The review shows every name as pending then; nothing is lost.
    }
    setVerifying(false);
    // Also when the user has gone elsewhere meanwhile: the new manuscript's review comes next.
    void navigate(`/manuscript/${record.id}/characters`);
  };

  const onOpen = useCallback((id: string) => void navigate(`/manuscript/${id}`), [navigate]);

  const onDelete = useCallback(
    async (id: string) => {
      try {
        const confirmed = await confirmDialog(t("library.delete_confirm"), {
          title: t("library.delete_confirm_title"),
          kind: "warning",
          okLabel: t("library.delete"),
          cancelLabel: t("library.delete_confirm_cancel"),
        });
        if (confirmed) await deleteManuscript(id);
      } catch (failure) {
        // The card stays; the banner says why.
        showError(failureText(failure));
      }
    },
    [t, deleteManuscript, showError],
  );

  const importLabel = (idle: ReactNode) => {
    if (isImporting) return [<span key="s" className="spinner" />, t("library.importing")];
    if (verifying) return [<span key="s" className="spinner" />, t("library.verifying")];
    return idle;
  };

  return (
    <div className="screen-root" ref={screenRoot}>
      <div className="page-header">
        <div>
          <h1 className="page-title" ref={heading} tabIndex={-1}>
            {title}
          </h1>
          <p className="page-subtitle">
            {waiting ? "\u00a0" : t(subtitleKey(manuscripts.length), { count: manuscripts.length })}
          </p>
        </div>
        <button type="button" className="btn btn-primary" disabled={busy} onClick={() => void onImport()}>
          {importLabel([<span key="plus">＋</span>, t("library.import")])}
        </button>
      </div>
      <div className="page-body">
        {error !== null && <ErrorBanner text={error} dismissLabel={t("library.dismiss")} onDismiss={clearError} />}
        {waiting ? (
          <LoadingState />
        ) : manuscripts.length === 0 ? (
          <div className="empty-state">
            <div className="empty-state-icon">📖</div>
            <div className="empty-state-title">{t("library.empty_title")}</div>
            <p className="empty-state-body">{t("library.empty_body")}</p>
            <button type="button" className="btn btn-primary" disabled={busy} onClick={() => void onImport()}>
              {importLabel(t("library.import_first"))}
            </button>
          </div>
        ) : (
          <div className="manuscript-grid">
            {manuscripts.slice(0, revealed).map((m) => (
              <ManuscriptCard key={m.id} manuscript={m} onOpen={onOpen} onDelete={onDelete} />
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
