/// <reference types="vitest/config" />
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";
import { charterTtf } from "./src/features/analysis/report/typesetting/build/charter-ttf.js";
import { reportFonts } from "./src/features/analysis/report/typesetting/build/report-fonts.js";

export default defineConfig({
  plugins: [react(), charterTtf(), reportFonts()],
  resolve: {
    alias: [
      { find: "@", replacement: fileURLToPath(new URL("./src", import.meta.url)) },
      {
        find: "@react-pdf/hyphenate/en-us",
        replacement: fileURLToPath(
          new URL("./src/features/analysis/report/typesetting/library-hyphenation.ts", import.meta.url),
        ),
      },
      // Only the bare name: the stand-in reaches the library's own module by its file.
      {
        find: /^@react-pdf\/textkit$/,
        replacement: fileURLToPath(
          new URL("./src/features/analysis/report/typesetting/library-textkit.ts", import.meta.url),
        ),
      },
    ],
  },
  build: {
    outDir: "dist",
    assetsDir: "assets",
    // Fonts stay files under /assets/: the window's content policy does not admit data: fonts.
    assetsInlineLimit: 0,
    rolldownOptions: {
      // One page script. Splitting stays on only so that a module loaded by import() (the PDF
      // report) becomes its own file, fetched when first needed, instead of joining the page script.
      output: { codeSplitting: true },
    },
  },
  // The report worker is a module worker: one script of its own, with the PDF library inside.
  worker: { format: "es" },
  test: {
    environment: "happy-dom",
    include: ["src/**/*.test.{ts,tsx}", "eslint-rules/*.test.ts"],
    setupFiles: ["src/test/setup.ts"],
    restoreMocks: true,
    // The tests wait on work (rendering, the fake bridge's replies, fake clocks), never on a clock,
    // so a bound on a test catches a hang and must not measure how busy the machine is: on a busy
    // one, a file's first render took more than the default 5 s, and a test stopped by its bound
    // keeps running and holds React's act queue, failing the rest of its file.
    testTimeout: 60_000,
    // Run through Vite, so that the library's text layout takes the stand-ins above, as in the page.
    server: { deps: { inline: ["@react-pdf/renderer", "@react-pdf/layout"] } },
  },
});
