/*
 * Which message a failed checkout shows, chosen by the beginning of the failure text. The raw
 * text is never shown: it may hold a server's reply body.
 */

const RULES: readonly { prefixes: readonly string[]; key: string }[] = [
  { prefixes: ["backend unreachable:"], key: "settings.credits_checkout_error_network" },
  { prefixes: ["backend error 401", "backend error 403"], key: "settings.credits_checkout_error_auth" },
];

const OTHER_FAILURE = "settings.credits_checkout_error";

export function checkoutErrorKey(failure: string): string {
  const rule = RULES.find(({ prefixes }) => prefixes.some((prefix) => failure.startsWith(prefix)));
  return rule?.key ?? OTHER_FAILURE;
}
