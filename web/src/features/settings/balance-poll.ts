/*
 * After a payment the new balance reaches the service a little later than the payment link
 * reaches us, so the balance is asked for again every two seconds until it has risen above
 * what it was when the payment was reported, or for at most 15 ticks.
 *
 * A tick does not wait for the previous request: with slow answers several are under way, each
 * testing the stop rules when it settles, so a few more than 15 may go out. An unknown balance
 * (never read, or every read failed) counts as 0 on both sides of the comparison. The poll is not
 * tied to any screen: it runs to its end once started.
 */

export const POLL_INTERVAL_MS = 2000;
export const POLL_MAX_TICKS = 15;

export interface BalancePollOptions {
  /** The balance when the payment was reported; null while unknown. */
  before: number | null;
  /** Asks for the balance; settles when the answer has been taken in (never rejects). */
  fetchBalance(): Promise<void>;
  /** The balance as it stands now; null while unknown. */
  currentBalance(): number | null;
}

/** Starts a poll; the returned function ends it early. */
export function startBalancePoll({ before, fetchBalance, currentBalance }: BalancePollOptions): () => void {
  const baseline = before ?? 0;
  let ticks = 0;
  let timer: ReturnType<typeof setInterval> | null = null;
  const stop = () => {
    if (timer !== null) clearInterval(timer);
    timer = null;
  };
  const settled = () => {
    if ((currentBalance() ?? 0) > baseline || ticks >= POLL_MAX_TICKS) stop();
  };
  timer = setInterval(() => {
    ticks += 1;
    fetchBalance().then(settled, settled);
  }, POLL_INTERVAL_MS);
  return stop;
}
