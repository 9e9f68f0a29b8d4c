/** The claims of a JWT's payload (read, not verified: the back end verified the token). */
export type Claims = { [claim: string]: unknown };

export function decodeJwtPayload(token: string): Claims | null {
  const parts = token.split(".");
  if (parts.length !== 3) return null;
  let base64 = (parts[1] ?? "").replace(/-/g, "+").replace(/_/g, "/");
  if (base64.length % 4 === 1) return null;
  while (base64.length % 4 !== 0) base64 += "=";
  try {
    const binary = atob(base64);
    const bytes = Uint8Array.from(binary, (ch) => ch.charCodeAt(0));
    const parsed: unknown = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
    if (typeof parsed !== "object" || parsed === null || Array.isArray(parsed)) return null;
    return parsed as Claims;
  } catch {
    return null;
  }
}

/** A claim that the screens show or send, when it is a text. */
export function claimText(claims: Claims | null, name: string): string | null {
  const value = claims?.[name];
  return typeof value === "string" ? value : null;
}
