import { describe, expect, it } from "vitest";
import { feedbackCounter, feedbackFailureKey, feedbackRefusal } from "./feedback-limits";

describe("feedback limits", () => {
  it.each([
    ["empty", "", "settings.feedback_error_empty"],
    ["blanks and line breaks", " \n\t \u00a0\u3000", "settings.feedback_error_empty"],
    ["2001 blanks: the empty test comes first", " ".repeat(2001), "settings.feedback_error_empty"],
    ["one letter", "a", null],
    ["2000 characters", "a".repeat(2000), null],
    ["2001 characters", "a".repeat(2001), "settings.feedback_error_long"],
    ["blanks around count", ` ${"a".repeat(1999)} `, "settings.feedback_error_long"],
    ["1000 emoji are 2000 code units", "😀".repeat(1000), null],
    ["1000 emoji and a letter", `${"😀".repeat(1000)}a`, "settings.feedback_error_long"],
  ])("%s", (_name, text, refusal) => {
    expect(feedbackRefusal(text)).toBe(refusal);
  });

  it.each([
    ["", "0/2000", false],
    ["a".repeat(1800), "1800/2000", false],
    ["a".repeat(1801), "1801/2000", true],
    ["a".repeat(2000), "2000/2000", true],
  ])("counter of %#", (text, label, nearLimit) => {
    expect(feedbackCounter(text)).toEqual({ label, nearLimit });
  });

  it.each([
    ["rate_limited", "settings.feedback_error_limit"],
    ["rate_limited ", "settings.feedback_error_failed"],
    ["backend error 429: rate_limited", "settings.feedback_error_failed"],
    ["feedback body cannot be empty", "settings.feedback_error_failed"],
    ["feedback body must be 2000 characters or fewer", "settings.feedback_error_failed"],
    ["backend unreachable: error sending request", "settings.feedback_error_failed"],
  ])("a failure %j shows %s", (failure, key) => {
    expect(feedbackFailureKey(failure)).toBe(key);
  });
});
