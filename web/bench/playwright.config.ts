import { defineConfig } from "@playwright/test";
import base from "../playwright.config";

// Page benchmarks: they print figures and never fail on a time. Run inside the isolated
// network namespace, like the end-to-end suites: npm run bench
export default defineConfig({
  ...base,
  testDir: ".",
  testMatch: "*.bench.ts",
  timeout: 600_000,
  reporter: [["list"]],
});
