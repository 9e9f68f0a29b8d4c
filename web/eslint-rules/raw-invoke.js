/*
 * The bridge's raw invoke takes any command name and any arguments; the typed command
 * functions of lib/bridge are the page's only way to the back end. So outside lib/bridge no
 * file may take `invoke` from the bridge client: not by name, not with the whole module (a
 * namespace or a dynamic import), not passed on by a re-export. Its other exports (the event
 * subscription, the transport switch of tests) stay open.
 */
import path from "node:path";
import { SRC, resolveSpecifier } from "./paths.js";

const BRIDGE = path.join(SRC, "lib", "bridge");
const CLIENT = path.join(BRIDGE, "invoke");
const MESSAGE = "only lib/bridge may call the raw invoke; use the typed command functions of lib/bridge";

function insideBridge(file) {
  const rel = path.relative(BRIDGE, file);
  return !rel.startsWith("..") && !path.isAbsolute(rel);
}

function isClient(specifier, fromFile) {
  if (typeof specifier !== "string") return false;
  const target = resolveSpecifier(specifier, fromFile);
  return target !== null && target.replace(/\.(ts|tsx|js)$/, "") === CLIENT;
}

const named = (node) => (node.type === "Identifier" ? node.name : node.value);

export default {
  rules: {
    "raw-invoke": {
      meta: { type: "problem", schema: [] },
      create(context) {
        const file = context.filename;
        if (insideBridge(file)) return {};
        const report = (node) => context.report({ node, message: MESSAGE });
        return {
          ImportDeclaration(node) {
            if (!isClient(node.source.value, file)) return;
            const takesInvoke = node.specifiers.some(
              (s) => s.type !== "ImportSpecifier" || named(s.imported) === "invoke",
            );
            if (takesInvoke) report(node.source);
          },
          ExportNamedDeclaration(node) {
            if (
              node.source &&
              isClient(node.source.value, file) &&
              node.specifiers.some((s) => named(s.local) === "invoke")
            ) {
              report(node.source);
            }
          },
          ExportAllDeclaration(node) {
            if (isClient(node.source.value, file)) report(node.source);
          },
          ImportExpression(node) {
            const { source } = node;
            const text =
              source.type === "TemplateLiteral" && source.expressions.length === 0
                ? source.quasis[0]?.value.cooked
                : source.value;
            if (isClient(text, file)) report(source);
          },
        };
      },
    },
  },
};
