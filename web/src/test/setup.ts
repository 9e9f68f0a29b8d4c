import { cleanup, configure } from "@testing-library/react";
import { afterEach, vi } from "vitest";

// findBy and waitFor wait on rendering, not on a clock: the default 1 s is a measure of the
// machine's load, not of the page (see testTimeout in vite.config.ts).
configure({ asyncUtilTimeout: 30_000 });

afterEach(() => {
  // A fake clock never outlives its test, even one that failed before restoring it.
  vi.useRealTimers();
  if (typeof window === "undefined") return;
  cleanup();
  window.localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
});
