/* What the application does, how an analysis works and where the data stays, in eight languages. */
import { Fragment, useState } from "react";
import { Modal } from "@/components/modal";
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
    <Modal
      labelledBy="about-title"
      onClose={onClose}
      overlayClassName="about-frame"
      className="about-dialog"
      lang={lang}
    >
      <button type="button" className="about-close" aria-label="Close" onClick={onClose}>
        ✕
      </button>
      <div className="about-brand">
        <NibMark size={24} maskId="slit-sm" />
        <h2 id="about-title" className="about-brand-word">
          Quorvel
        </h2>
      </div>
      <div className="about-langs">
        {signInTaglines.map(({ lang: code }) => (
          <button
            key={code}
            type="button"
            className="about-lang"
            lang={code}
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
    </Modal>
  );
}
