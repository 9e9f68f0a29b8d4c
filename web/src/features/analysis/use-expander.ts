/* A card that opens and closes on a click or on Enter or Space, starting closed. */
import { type KeyboardEvent, useState } from "react";

export function useExpander() {
  const [expanded, setExpanded] = useState(false);
  const toggle = () => setExpanded((open) => !open);
  const props = {
    role: "button",
    tabIndex: 0,
    "aria-expanded": expanded,
    onClick: toggle,
    onKeyDown: (event: KeyboardEvent) => {
      if (event.key !== "Enter" && event.key !== " ") return;
      event.preventDefault();
      toggle();
    },
  };
  return { expanded, props };
}
