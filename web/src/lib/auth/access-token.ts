/*
 * The access token, in memory only: never written to local storage or anywhere else.
 * Code that sends a command later than it was set up reads it at the moment it sends.
 */
let s_token: string | null = null;

export function currentAccessToken(): string | null {
  return s_token;
}

export function setCurrentAccessToken(token: string | null): void {
  s_token = token;
}
