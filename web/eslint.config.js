import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";
import layers from "./eslint-rules/layers.js";
import rawInvoke from "./eslint-rules/raw-invoke.js";

export default tseslint.config(
  { ignores: ["dist", "node_modules", "test-results", "playwright-report"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    rules: { "@typescript-eslint/no-explicit-any": "error" },
  },
  {
    files: ["src/**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks },
    rules: { "react-hooks/rules-of-hooks": "error", "react-hooks/exhaustive-deps": "error" },
  },
  // One direction only: app -> features -> shared (lib, components); a feature never imports another.
  { files: ["src/**/*.{ts,tsx}"], plugins: { quorvel: layers }, rules: { "quorvel/layers": "error" } },
  // The back end is reached through the typed command functions; only lib/bridge sends a raw command.
  { files: ["src/**/*.{ts,tsx}"], plugins: { bridge: rawInvoke }, rules: { "bridge/raw-invoke": "error" } },
  // Store state changes only through the store's actions (tests may set up a state directly).
  {
    files: ["src/**/*.{ts,tsx}"],
    ignores: ["src/**/*.test.{ts,tsx}", "src/test/**"],
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector: "MemberExpression[object.name='useAppStore'][property.name='setState']",
          message: "change the store through one of its actions",
        },
      ],
    },
  },
);
