/*
 * The feedback form's limits and the message each refusal shows. Lengths are counted as the
 * text field counts them (UTF-16 code units), so the field's own limit and ours agree.
 */

export const FEEDBACK_MAX_LENGTH = 2000;
/** Above this length the counter is drawn fully opaque. */
export const FEEDBACK_COUNTER_WARN_ABOVE = 1800;

/** The message key of a local refusal, or null when the text may be sent. */
export function feedbackRefusal(text: string): string | null {
  if (text.trim() === "") return "settings.feedback_error_empty";
  if (text.length > FEEDBACK_MAX_LENGTH) return "settings.feedback_error_long";
  return null;
}

/** The message key of a failed send: the service's rate limit, or anything else. */
export function feedbackFailureKey(failure: string): string {
  return failure === "rate_limited" ? "settings.feedback_error_limit" : "settings.feedback_error_failed";
}

export function feedbackCounter(text: string): { label: string; nearLimit: boolean } {
  return { label: `${text.length}/${FEEDBACK_MAX_LENGTH}`, nearLimit: text.length > FEEDBACK_COUNTER_WARN_ABOVE };
}
