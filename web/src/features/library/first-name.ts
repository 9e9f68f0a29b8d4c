import { type Claims, claimText } from "@/lib/auth/jwt";

/** The part of the name claim before its first space; null without a name claim or when that part is empty. */
export function firstName(user: Claims | null): string | null {
  const name = claimText(user, "name");
  if (name === null) return null;
  const space = name.indexOf(" ");
  const first = space < 0 ? name : name.slice(0, space);
  return first === "" ? null : first;
}
