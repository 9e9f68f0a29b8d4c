export function StatBlock({ label, value, small = false }: { label: string; value: string; small?: boolean }) {
  return (
    <div className="stat-block">
      <div className="stat-label">{label}</div>
      <div className={small ? "stat-value small" : "stat-value"}>{value}</div>
    </div>
  );
}
