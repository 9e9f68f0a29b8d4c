/*
 * The screen shown whenever nobody is signed in. The sign-in itself happens in the system
 * browser; this screen waits until the sign-in state gets a user (and then unmounts), until
 * the back end reports "auth-error", or for at most a minute, after which the button returns.
 * Its own texts stay English; the tagline and the about link follow the typed language.
 */
import { useEffect, useState } from "react";
import { useAuth } from "@/lib/auth/auth-context";
import { useBridgeEvent } from "@/lib/bridge/use-bridge-event";
import { type TypewriterTiming, useTypewriter } from "@/lib/typewriter/use-typewriter";
import { aboutTextFor } from "./about-texts";
import { AboutModal } from "./about-modal";
import { NibMark } from "./nib-mark";
import { signInTaglines } from "./taglines";

export const WAITING_LIMIT_MS = 60_000;

/** The taglines type at 38 ms a character, rest 3.2 s and fade for 0.5 s. */
export const TAGLINE_TIMING: TypewriterTiming = { stepMs: 38, restMs: 3200, fadeMs: 500, caretMs: 520 };
const TAGLINE_TEXTS = signInTaglines.map((tagline) => tagline.text);

export function SignInPage() {
  const { signIn } = useAuth();
  const { index, textRef, caretRef, boxRef } = useTypewriter(TAGLINE_TEXTS, TAGLINE_TIMING);
  const [waiting, setWaiting] = useState(false);
  const [aboutLang, setAboutLang] = useState<string | null>(null);

  const taglineLang = signInTaglines[index]?.lang ?? "en";

  useBridgeEvent<string>("auth-error", () => setWaiting(false));

  useEffect(() => {
    if (!waiting) return;
    const limit = setTimeout(() => setWaiting(false), WAITING_LIMIT_MS);
    return () => clearTimeout(limit);
  }, [waiting]);

  const onSignIn = () => {
    if (waiting) return;
    setWaiting(true);
    signIn().catch((failure: unknown) => {
      console.error("Sign-in error:", failure);
      setWaiting(false);
    });
  };

  return (
    <main className="sign-in-page">
      <div className="sign-in-hero">
        <div className="sign-in-mark">
          <NibMark size={64} maskId="slit-lg" />
        </div>
        <h1 className="sign-in-product">Quorvel</h1>
        <div className="sign-in-tagline" ref={boxRef} lang={taglineLang}>
          <p className="sign-in-tagline-text">
            <span ref={textRef} />
            <span className="sign-in-caret" ref={caretRef}>
              |
            </span>
          </p>
        </div>
      </div>
      <div className="sign-in-actions">
        <button type="button" className="sign-in-button" disabled={waiting} onClick={onSignIn}>
          {waiting ? "Opening browser…" : "Sign in"}
        </button>
        {waiting ? (
          <p className="sign-in-waiting">Complete sign-in in your browser, then return here.</p>
        ) : (
          <button
            type="button"
            className="sign-in-more-info"
            lang={taglineLang}
            onClick={() => setAboutLang(taglineLang)}
          >
            {aboutTextFor(taglineLang).moreInfo}
          </button>
        )}
      </div>
      {aboutLang !== null && <AboutModal initialLang={aboutLang} onClose={() => setAboutLang(null)} />}
    </main>
  );
}
