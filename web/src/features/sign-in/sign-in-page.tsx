/*
 * The screen shown whenever nobody is signed in. The sign-in itself happens in the system
 * browser; this screen waits until the sign-in state gets a user (and then unmounts), until
 * the back end reports "auth-error", or for at most a minute, after which the button returns.
 * Its own texts stay English; the tagline and the about link follow the typed language.
 */
import { type CSSProperties, useEffect, useState } from "react";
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

const page: CSSProperties = {
  position: "relative",
  zIndex: 1,
  height: "100%",
  display: "flex",
  flexDirection: "column",
  alignItems: "center",
  justifyContent: "center",
};

const productWord: CSSProperties = {
  fontFamily: "var(--font-body)",
  fontSize: 52,
  fontWeight: 700,
  letterSpacing: "-0.03em",
  lineHeight: 1,
  color: "var(--content-text)",
  marginBottom: 24,
};

function buttonStyle(hovered: boolean, waiting: boolean): CSSProperties {
  const hot = hovered && !waiting;
  return {
    fontFamily: "var(--font-body)",
    fontSize: 17,
    fontWeight: 400,
    letterSpacing: "0.02em",
    color: hot ? "#fff" : "var(--content-text)",
    background: hot ? "var(--accent)" : "transparent",
    border: `1px solid ${hot ? "var(--accent)" : "var(--content-text)"}`,
    borderRadius: 3,
    padding: "11px 40px",
    minWidth: 180,
    opacity: waiting ? 0.45 : hot ? 1 : 0.75,
    transition: "opacity 0.2s ease, background 0.2s ease, border-color 0.2s ease, color 0.2s ease",
  };
}

export function SignInPage() {
  const { signIn } = useAuth();
  const { index, shown, phase, caretVisible } = useTypewriter(TAGLINE_TEXTS, TAGLINE_TIMING);
  const [waiting, setWaiting] = useState(false);
  const [hovered, setHovered] = useState(false);
  const [linkHovered, setLinkHovered] = useState(false);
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
    <div className="sign-in-page" style={page}>
      <div style={{ textAlign: "center", marginBottom: 48 }}>
        <div style={{ display: "flex", justifyContent: "center", marginBottom: 20 }}>
          <NibMark size={64} maskId="slit-lg" />
        </div>
        <h1 style={productWord}>Quorvel</h1>
        <div
          className="sign-in-tagline"
          lang={taglineLang}
          style={{
            height: 52,
            display: "flex",
            alignItems: "center",
            justifyContent: "center",
            opacity: phase === "fading" ? 0 : 1,
            transition: phase === "fading" ? "opacity 0.5s ease" : "none",
          }}
        >
          <p style={{ fontSize: 17, color: "var(--content-text-muted)", maxWidth: 420, lineHeight: 1.4, textAlign: "center" }}>
            {shown}
            <span style={{ opacity: caretVisible ? 1 : 0, transition: "opacity 0.1s" }}>|</span>
          </p>
        </div>
      </div>
      <div style={{ display: "flex", flexDirection: "column", alignItems: "center", gap: 20 }}>
        <button
          type="button"
          disabled={waiting}
          style={buttonStyle(hovered, waiting)}
          onMouseEnter={() => setHovered(true)}
          onMouseLeave={() => setHovered(false)}
          onClick={onSignIn}
        >
          {waiting ? "Opening browser…" : "Sign in"}
        </button>
        {waiting ? (
          <p style={{ fontSize: 13, color: "var(--content-text-muted)", maxWidth: 260, textAlign: "center", lineHeight: 1.6 }}>
            Complete sign-in in your browser, then return here.
          </p>
        ) : (
          <button
            type="button"
            className="sign-in-more-info"
            lang={taglineLang}
            style={{
              font: "inherit",
              fontSize: 13,
              color: "var(--content-text-muted)",
              background: "none",
              border: "none",
              padding: 0,
              opacity: linkHovered ? 1 : 0.65,
              transition: "opacity 0.2s",
            }}
            onMouseEnter={() => setLinkHovered(true)}
            onMouseLeave={() => setLinkHovered(false)}
            onClick={() => setAboutLang(taglineLang)}
          >
            {aboutTextFor(taglineLang).moreInfo}
          </button>
        )}
      </div>
      {aboutLang !== null && <AboutModal initialLang={aboutLang} onClose={() => setAboutLang(null)} />}
    </div>
  );
}
