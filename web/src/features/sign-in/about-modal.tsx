/* What the application does, how an analysis works and where the data stays, in eight languages. */
import { Fragment, useState } from "react";
import { type AboutSection, aboutTextFor } from "./about-texts";
import { NibMark } from "./nib-mark";
import { aboutLanguageNames, signInTaglines } from "./taglines";

export interface AboutModalProps {
  initialLang: string;
  onClose: () => void;
}

function Section({ section }: { section: AboutSection }) {
  return (
    <section>
      <h2 className="about-section-title">{section.title}</h2>
      {section.paragraphs.map((text, i) => (
        <p key={i} className="about-paragraph">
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
      <div className="about-veil" onClick={onClose} />
      <div
        className="about-frame"
        onClick={(e) => {
          if (e.target === e.currentTarget) onClose();
        }}
      >
        <div role="dialog" aria-modal="true" lang={lang} className="about-dialog">
          <button type="button" className="about-close" aria-label="Close" onClick={onClose}>
            ✕
          </button>
          <div className="about-brand">
            <NibMark size={24} maskId="slit-sm" />
            <span className="about-brand-word">Quorvel</span>
          </div>
          <div className="about-langs">
            {signInTaglines.map(({ lang: code }) => (
              <button
                key={code}
                type="button"
                className="about-lang"
                aria-pressed={code === lang}
                onClick={() => setLang(code)}
              >
                {aboutLanguageNames[code]}
              </button>
            ))}
          </div>
          {sections.map((section, i) => (
            <Fragment key={i}>
              {i > 0 && <div className="about-divider" />}
              <Section section={section} />
            </Fragment>
          ))}
        </div>
      </div>
    </>
  );
}
