/** A failure as the back end worded it, with a button that hides it when the screen can go on without it. */
export interface ErrorBannerProps {
  text: string;
  dismissLabel?: string;
  onDismiss?: () => void;
}

export function ErrorBanner({ text, dismissLabel, onDismiss }: ErrorBannerProps) {
  return (
    <div className="error-banner" role="alert">
      <span>{text}</span>
      {onDismiss !== undefined && (
        <button type="button" className="btn btn-ghost btn-compact" onClick={onDismiss}>
          {dismissLabel}
        </button>
      )}
    </div>
  );
}
