/*
 * The page's import fence, on resolved paths so relative imports are held to it too:
 *   app -> features -> lib, components
 * A feature imports only lib/, components/ and its own folder; lib/ and components/ import
 * neither features nor app. Imports from packages are not this rule's business.
 */
import path from "node:path";
import { SRC, resolveSpecifier } from "./paths.js";

/** The top area of a path under src/ ("features/library", "lib", "app"...), or null outside src/. */
function areaOf(file) {
  const rel = path.relative(SRC, file);
  if (rel.startsWith("..") || path.isAbsolute(rel)) return null;
  const [top, sub] = rel.split(path.sep);
  if (top === "features") return sub === undefined ? "features" : `features/${sub}`;
  return top;
}

function allowed(from, to) {
  if (to === null || from === to || to === "test") return true;
  if (from === "test" || from === "main.tsx") return true;
  const shared = to === "lib" || to === "components";
  if (from === "app") return shared || to.startsWith("features/") || to === "app";
  if (from.startsWith("features/")) return shared;
  if (from === "lib" || from === "components") return shared;
  return true;
}

export default {
  rules: {
    layers: {
      meta: { type: "problem", schema: [] },
      create(context) {
        const from = areaOf(context.filename);
        if (from === null) return {};
        const check = (node) => {
          if (typeof node.source?.value !== "string") return;
          const target = resolveSpecifier(node.source.value, context.filename);
          if (target === null) return;
          const to = areaOf(target);
          if (!allowed(from, to)) {
            context.report({
              node: node.source,
              message: `${from} may not import from ${to} (app -> features -> lib, components)`,
            });
          }
        };
        return {
          ImportDeclaration: check,
          ExportNamedDeclaration: check,
          ExportAllDeclaration: check,
          ImportExpression: check,
        };
      },
    },
  },
};
