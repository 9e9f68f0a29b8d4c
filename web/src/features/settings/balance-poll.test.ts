import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { POLL_INTERVAL_MS, POLL_MAX_TICKS, startBalancePoll } from "./balance-poll";

/**
 * Runs a poll whose n-th request answers answers[n] a moment later (undefined: the request
 * fails and the balance stays), and counts the requests sent until the poll has gone quiet.
 */
async function requestsSent(before: number | null, answers: (number | undefined)[]): Promise<number> {
  let balance = before;
  let sent = 0;
  startBalancePoll({
    before,
    fetchBalance: () => {
      const answer = answers[sent++];
      return new Promise<void>((resolve) =>
        setTimeout(() => {
          if (answer !== undefined) balance = answer;
          resolve();
        }, 300),
      );
    },
    currentBalance: () => balance,
  });
  await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 40);
  return sent;
}

describe("balance poll", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([
    { name: "stops at the first answer above the balance before", before: 2, answers: [2, 2, 3, 9], sent: 3 },
    { name: "a lower balance does not count as risen", before: 5, answers: [4, 5, 6], sent: 3 },
    { name: "an unknown balance counts as 0", before: null, answers: [0, 0, 1], sent: 3 },
    { name: "a failed read leaves the balance as it was", before: null, answers: [undefined, undefined, 2], sent: 3 },
    { name: "a balance that never rises ends after 15 ticks", before: 7, answers: [], sent: POLL_MAX_TICKS },
  ])("$name", async ({ before, answers, sent }) => {
    expect(await requestsSent(before, answers)).toBe(sent);
  });

  it("asks every two seconds, without waiting for the previous answer", async () => {
    let sent = 0;
    startBalancePoll({ before: 0, fetchBalance: () => (sent++, new Promise<void>(() => {})), currentBalance: () => 0 });
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS - 1);
    expect(sent).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(sent).toBe(1);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 4);
    expect(sent).toBe(5);
  });

  it("tests the 15-tick rule as each answer settles, so a stalled service gets a few more", async () => {
    // Every answer is held until the 35th second: ticks 16 and 17 go out meanwhile.
    let sent = 0;
    const stall = new Promise<void>((resolve) => setTimeout(resolve, 35_000));
    startBalancePoll({ before: 0, fetchBalance: () => (sent++, stall), currentBalance: () => 0 });
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 40);
    expect(sent).toBe(POLL_MAX_TICKS + 2);
  });

  it("can be ended early", async () => {
    let sent = 0;
    const stop = startBalancePoll({
      before: 0,
      fetchBalance: () => (sent++, Promise.resolve()),
      currentBalance: () => 0,
    });
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    stop();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 5);
    expect(sent).toBe(1);
  });
});
