import path from "node:path";
import { RuleTester } from "eslint";
import { describe, it } from "vitest";
import rawInvoke from "./raw-invoke.js";

RuleTester.describe = describe;
RuleTester.it = it;

const src = (file: string) => path.resolve(import.meta.dirname, "../src", file);
const ok = (file: string, code: string) => ({ filename: src(file), code });
const bad = (file: string, code: string) => ({
  ...ok(file, code),
  errors: [{ message: /only lib\/bridge may call the raw invoke/ }],
});

new RuleTester({ languageOptions: { ecmaVersion: 2022, sourceType: "module" } }).run(
  "raw-invoke",
  rawInvoke.rules["raw-invoke"],
  {
    valid: [
      ok("lib/bridge/commands.ts", `import { invoke } from "./invoke";`),
      ok("lib/bridge/plugins.ts", `import { invoke as send } from "@/lib/bridge/invoke";`),
      ok("features/library/library-page.tsx", `import { getManuscripts } from "@/lib/bridge/commands";`),
      ok("lib/bridge/use-bridge-event.ts", `import { listen } from "./invoke";`),
      ok("features/settings/payment.ts", `import { listen } from "@/lib/bridge/invoke";`),
      ok("test/fake-transport.ts", `import { setTransport } from "@/lib/bridge/invoke";`),
      ok("features/analysis/x.ts", `const m = import("./report/render-report");`),
      ok("features/library/invoke.ts", `import { invoke } from "./invoke";`),
      ok("features/library/a.ts", `import { invoke } from "some-package";`),
    ],
    invalid: [
      bad("features/library/library-page.tsx", `import { invoke } from "@/lib/bridge/invoke";`),
      bad("features/library/library-page.tsx", `import { invoke as call } from "../../lib/bridge/invoke";`),
      bad("features/library/library-page.tsx", `import { listen, invoke } from "@/lib/bridge/invoke.ts";`),
      bad("features/library/library-page.tsx", `import * as bridge from "@/lib/bridge/invoke";`),
      bad("lib/store/app-store.ts", `import { invoke } from "../bridge/invoke";`),
      bad("components/x.tsx", `export { invoke } from "@/lib/bridge/invoke";`),
      bad("lib/auth/a.ts", `export * from "@/lib/bridge/invoke";`),
      bad("app/app.tsx", `const m = import("@/lib/bridge/invoke");`),
      bad("app/app.tsx", "const m = import(`../lib/bridge/invoke`);"),
      bad("test/fake-transport.ts", `import { invoke } from "@/lib/bridge/invoke";`),
    ],
  },
);
