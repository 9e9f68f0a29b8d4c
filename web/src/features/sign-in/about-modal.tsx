/* What the application does, how an analysis works and where the data stays, in eight languages. */
import { type CSSProperties, Fragment, useState } from "react";
import { type AboutSection, aboutTextFor } from "./about-texts";
import { NibMark } from "./nib-mark";
import { aboutLanguageNames, signInTaglines } from "./taglines";

export interface AboutModalProps {
  initialLang: string;
  onClose: () => void;
}

const cover: CSSProperties = { position: "fixed", inset: 0 };

function chipStyle(selected: boolean): CSSProperties {
  return {
    font: "inherit",
    borderRadius: 20,
    padding: "3px 12px",
    fontSize: 12,
    transition: "all 0.15s",
    background: selected ? "var(--accent)" : "transparent",
    color: selected ? "#fff" : "var(--content-text-muted)",
    border: `1px solid ${selected ? "var(--accent)" : "var(--content-border)"}`,
  };
}

function Section({ section }: { section: AboutSection }) {
  return (
    <section>
      <h2
        style={{
          fontSize: 12,
          fontWeight: 600,
          letterSpacing: "0.06em",
          textTransform: "uppercase",
          color: "var(--accent)",
          marginBottom: 12,
        }}
      >
        {section.title}
      </h2>
      {section.paragraphs.map((text, i) => (
        <p
          key={i}
          style={{
            fontFamily: "var(--font-body)",
            fontSize: 15,
            lineHeight: 1.75,
            color: "var(--content-text)",
            marginBottom: i < section.paragraphs.length - 1 ? 14 : 0,
          }}
        >
          {text}
        </p>
      ))}
    </section>
  );
}

export function AboutModal({ initialLang, onClose }: AboutModalProps) {
  const [lang, setLang] = useState(initialLang);
  const text = aboutTextFor(lang);
  const sections = [text.what, text.how, text.privacy];

  return (
    <>
      {/* A veil in the content colour over the screen behind. */}
      <div className="about-veil" style={{ ...cover, zIndex: 200, opacity: 0.9, background: "var(--content-bg)" }} onClick={onClose} />
      <div
        className="about-frame"
        style={{ ...cover, zIndex: 201, padding: 24, display: "flex", alignItems: "center", justifyContent: "center" }}
        onClick={(e) => {
          if (e.target === e.currentTarget) onClose();
        }}
      >
        <div
          role="dialog"
          aria-modal="true"
          lang={lang}
          style={{
            position: "relative",
            background: "var(--card-bg)",
            borderRadius: 8,
            width: "100%",
            maxWidth: 560,
            maxHeight: "78vh",
            overflowY: "auto",
            padding: "36px 44px 44px",
            boxShadow: "0 8px 48px rgba(0, 0, 0, 0.14)",
          }}
        >
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            style={{
              position: "absolute",
              top: 16,
              right: 20,
              fontSize: 18,
              color: "var(--content-text-muted)",
              background: "none",
              border: "none",
              padding: 4,
            }}
          >
            ✕
          </button>
          <div style={{ display: "flex", alignItems: "center", gap: 10, marginBottom: 24 }}>
            <NibMark size={24} maskId="slit-sm" />
            <span
              style={{
                fontFamily: "var(--font-body)",
                fontSize: 18,
                fontWeight: 700,
                letterSpacing: "-0.02em",
                color: "var(--content-text)",
              }}
            >
              Quorvel
            </span>
          </div>
          <div style={{ display: "flex", flexWrap: "wrap", gap: 6, marginBottom: 28 }}>
            {signInTaglines.map(({ lang: code }) => (
              <button
                key={code}
                type="button"
                aria-pressed={code === lang}
                style={chipStyle(code === lang)}
                onClick={() => setLang(code)}
              >
                {aboutLanguageNames[code]}
              </button>
            ))}
          </div>
          {sections.map((section, i) => (
            <Fragment key={i}>
              {i > 0 && <div style={{ height: 1, background: "var(--content-border)", margin: "24px 0" }} />}
              <Section section={section} />
            </Fragment>
          ))}
        </div>
      </div>
    </>
  );
}
