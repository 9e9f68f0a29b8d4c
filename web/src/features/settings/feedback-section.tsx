/*
 * A short message to the service. One message per visit: after a successful send the field and
 * the button stay disabled until the screen is opened again. Refusals and failures show fixed
 * messages; typing again after one clears it.
 */
import { type ChangeEvent, useState } from "react";
import { useTranslation } from "react-i18next";
import { currentAccessToken } from "@/lib/auth/access-token";
import { submitFeedback } from "@/lib/bridge/commands";
import { failureText } from "@/lib/bridge/transport";
import { FEEDBACK_MAX_LENGTH, feedbackCounter, feedbackFailureKey, feedbackRefusal } from "./feedback-limits";

type FeedbackStatus = "idle" | "sending" | "sent" | "error";

export function FeedbackSection() {
  const { t } = useTranslation();
  const [text, setText] = useState("");
  const [status, setStatus] = useState<FeedbackStatus>("idle");
  const [messageKey, setMessageKey] = useState("");

  const onChange = (event: ChangeEvent<HTMLTextAreaElement>) => {
    setText(event.target.value);
    if (status !== "idle") {
      setStatus("idle");
      setMessageKey("");
    }
  };

  const send = async () => {
    const refusal = feedbackRefusal(text);
    if (refusal !== null) {
      setMessageKey(refusal);
      setStatus("error");
      return;
    }
    setStatus("sending");
    setMessageKey("");
    try {
      await submitFeedback(text, currentAccessToken());
      setStatus("sent");
      setText("");
    } catch (failure) {
      setMessageKey(feedbackFailureKey(failureText(failure)));
      setStatus("error");
    }
  };

  const locked = status === "sending" || status === "sent";
  const counter = feedbackCounter(text);

  return (
    <section className="settings-section">
      <h2 className="section-heading">{t("settings.section_feedback")}</h2>
      <div className="card settings-feedback-card">
        <p className="settings-feedback-hint">{t("settings.feedback_hint")}</p>
        <textarea
          className="settings-feedback-input"
          rows={4}
          maxLength={FEEDBACK_MAX_LENGTH}
          placeholder={t("settings.feedback_placeholder")}
          aria-label={t("settings.section_feedback")}
          value={text}
          disabled={locked}
          onChange={onChange}
        />
        <div className="settings-feedback-footer">
          <span className="settings-feedback-status" role="status">
            {status === "sent" && <span className="is-sent">{t("settings.feedback_sent")}</span>}
            {status === "error" && <span className="is-error">{t(messageKey)}</span>}
            {status === "idle" && (
              <span
                className={counter.nearLimit ? "settings-feedback-counter is-near-limit" : "settings-feedback-counter"}
              >
                {counter.label}
              </span>
            )}
          </span>
          <button
            type="button"
            className="btn btn-primary settings-nowrap"
            disabled={locked}
            onClick={() => void send()}
          >
            {status === "sending" ? (
              <>
                <span className="spinner" /> {t("settings.feedback_sending")}
              </>
            ) : (
              t("settings.feedback_submit")
            )}
          </button>
        </div>
      </div>
    </section>
  );
}
