/* Where an import points, for the page's own lint rules: `@/` and relative specifiers resolved under src/. */
import path from "node:path";

export const SRC = path.resolve(import.meta.dirname, "../src");

/** The absolute path an import names, or null for a package. */
export function resolveSpecifier(specifier, fromFile) {
  if (specifier.startsWith("@/")) return path.join(SRC, specifier.slice(2));
  if (specifier.startsWith(".")) return path.resolve(path.dirname(fromFile), specifier);
  return null;
}
