/** A screen's first load: one large spinner, centred, and nothing else. */
export function LoadingState() {
  return (
    <div className="empty-state" aria-busy="true">
      <span className="spinner spinner-large" />
    </div>
  );
}
