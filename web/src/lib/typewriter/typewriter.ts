/*
 * Types texts one after another: one character per step, a rest once the text is whole, a fade,
 * then the next text from an empty line, starting over after the last. The caret blinks only
 * while typing.
 *
 * It owns no page: it tells a view what to show. It runs, pauses where it is (nobody is looking),
 * or stands still with the whole text shown (reduced motion), and resumes from there.
 */

export type Phase = "typing" | "resting" | "fading";

export type Motion = "running" | "paused" | "still";

export interface TypewriterTiming {
  stepMs: number;
  restMs: number;
  fadeMs: number;
  caretMs: number;
}

export interface TypewriterView {
  text(shown: string): void;
  caret(visible: boolean): void;
  phase(phase: Phase): void;
  /** The text now typed moved on (not called for the first). */
  index(index: number): void;
}

export interface Typewriter {
  setMotion(motion: Motion): void;
  /** Stops every timer for good. */
  stop(): void;
}

/** Starts paused at the first text, empty, with the caret shown. */
export function createTypewriter(texts: readonly string[], timing: TypewriterTiming, view: TypewriterView): Typewriter {
  const { stepMs, restMs, fadeMs, caretMs } = timing;
  let index = 0;
  let typed = 0;
  let phase: Phase = "typing";
  let motion: Motion = "paused";
  let timer: ReturnType<typeof setTimeout> | undefined;
  let blink: ReturnType<typeof setInterval> | undefined;

  const text = () => (texts.length > 0 ? (texts[index % texts.length] ?? "") : "");
  const halt = () => {
    clearTimeout(timer);
    clearInterval(blink);
    timer = blink = undefined;
  };
  const enter = (next: Phase) => {
    phase = next;
    view.phase(next);
  };

  const step = () => {
    typed += 1;
    view.text(text().slice(0, typed));
    if (typed < text().length) timer = setTimeout(step, stepMs);
    else rest();
  };
  const rest = () => {
    clearInterval(blink);
    blink = undefined;
    view.caret(false);
    enter("resting");
    timer = setTimeout(fade, restMs);
  };
  const fade = () => {
    enter("fading");
    timer = setTimeout(nextText, fadeMs);
  };
  const nextText = () => {
    index = (index + 1) % Math.max(texts.length, 1);
    typed = 0;
    view.index(index);
    view.text("");
    enter("typing");
    type();
  };
  const type = () => {
    let visible = true;
    view.caret(true);
    blink = setInterval(() => {
      visible = !visible;
      view.caret(visible);
    }, caretMs);
    timer = setTimeout(step, stepMs);
  };
  // Goes on from the phase it stands in, each wait afresh.
  const run = () => {
    if (phase === "typing") type();
    else if (phase === "resting") timer = setTimeout(fade, restMs);
    else timer = setTimeout(nextText, fadeMs);
  };

  view.text("");
  view.caret(true);
  view.phase("typing");

  return {
    setMotion(next) {
      if (next === motion) return;
      motion = next;
      halt();
      if (next === "still") {
        typed = text().length;
        view.text(text());
        view.caret(false);
        enter("resting");
      } else if (next === "running") {
        run();
      } else if (phase === "typing") {
        // A paused line keeps a steady caret, as a text field without focus would.
        view.caret(true);
      }
    },
    stop() {
      motion = "paused";
      halt();
    },
  };
}
