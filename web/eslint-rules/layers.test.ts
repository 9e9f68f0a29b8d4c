import path from "node:path";
import { RuleTester } from "eslint";
import { describe, it } from "vitest";
import layers from "./layers.js";

RuleTester.describe = describe;
RuleTester.it = it;

const src = (file: string) => path.resolve(import.meta.dirname, "../src", file);
const ok = (file: string, specifier: string) => ({ filename: src(file), code: `import x from "${specifier}";` });
const bad = (file: string, specifier: string) => ({ ...ok(file, specifier), errors: 1 });

new RuleTester({ languageOptions: { ecmaVersion: 2022, sourceType: "module" } }).run("layers", layers.rules.layers, {
  valid: [
    ok("features/library/library-page.tsx", "./manuscript-card"),
    ok("features/library/components/card.tsx", "../hooks/use-library"),
    ok("features/library/library-page.tsx", "@/lib/bridge/commands"),
    ok("features/library/library-page.tsx", "../../components/error-boundary"),
    ok("features/library/library-page.test.tsx", "@/test/fake-transport"),
    ok("app/app-routes.tsx", "@/features/library/library-page"),
    ok("lib/store/app-store.ts", "../bridge/commands"),
    ok("components/x.tsx", "react"),
  ],
  invalid: [
    bad("features/library/library-page.tsx", "@/features/analysis/analysis-page"),
    bad("features/library/library-page.tsx", "../analysis/analysis-page"),
    bad("features/library/components/card.tsx", "../../settings/settings-page"),
    bad("features/library/library-page.tsx", "../../app/top-bar"),
    bad("lib/store/app-store.ts", "@/features/library/library-page"),
    bad("components/x.tsx", "../app/app"),
  ],
});
