/* The application's mark: a pen nib with a round hole and a slit, in the accent colour. */

interface NibMarkProps {
  size: number;
  /** Unique per drawn copy: the sign-in screen and the about dialog can both be on the page. */
  maskId: string;
}

const NIB =
  "M256 40 C290 86 340 150 372 195 L372 245 L337 285 L337 295 " +
  "C337 332 302 350 256 350 C210 350 175 332 175 295 L175 285 L140 245 L140 195 " +
  "C172 150 222 86 256 40 Z";

export function NibMark({ size, maskId }: NibMarkProps) {
  return (
    <svg width={size} height={size} viewBox="0 0 512 512" aria-hidden="true" style={{ display: "block" }}>
      <defs>
        <mask id={maskId}>
          <rect x="0" y="0" width="512" height="512" fill="#fff" />
          <circle cx="256" cy="210" r="30" fill="#000" />
          <rect x="252.59" y="70.53" width="6.81" height="114.77" fill="#000" />
        </mask>
      </defs>
      <path d={NIB} fill="var(--accent)" mask={`url(#${maskId})`} />
    </svg>
  );
}
