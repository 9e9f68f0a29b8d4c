/** A failure as the back end worded it, with a button that hides it. */
export function ErrorBanner({ text, dismissLabel, onDismiss }: { text: string; dismissLabel: string; onDismiss: () => void }) {
  return (
    <div className="error-banner" role="alert">
      <span>{text}</span>
      <button type="button" className="btn btn-ghost btn-compact" onClick={onDismiss}>
        {dismissLabel}
      </button>
    </div>
  );
}
