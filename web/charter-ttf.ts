/*
 * Charter as TrueType. The npm package ships only WOFF2, but the four faces are served as TTF
 * under /assets/ so the page and the PDF report (whose font loader reads TrueType) share the
 * same files. Before each build or dev server start, Debian's woff2_decompress turns each face
 * into a .ttf in a cache folder, which the alias "@charter-ttf" names for style sheets and imports.
 */
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Plugin } from "vite";

export const CHARTER_FACES = ["charter_regular", "charter_italic", "charter_bold", "charter_bold_italic"] as const;

const here = fileURLToPath(new URL(".", import.meta.url));
const sourceDir = join(here, "node_modules", "charter-webfont", "fonts");
export const CHARTER_TTF_DIR = join(here, "node_modules", ".cache", "charter-ttf");

function isFresh(target: string, source: string): boolean {
  return existsSync(target) && statSync(target).mtimeMs >= statSync(source).mtimeMs;
}

/** Writes <face>.ttf for each face into the cache folder, unless it is already up to date. */
export function convertCharter(decompress = "woff2_decompress"): void {
  mkdirSync(CHARTER_TTF_DIR, { recursive: true });
  for (const face of CHARTER_FACES) {
    const source = join(sourceDir, `${face}.woff2`);
    const copy = join(CHARTER_TTF_DIR, `${face}.woff2`);
    const ttf = join(CHARTER_TTF_DIR, `${face}.ttf`);
    if (isFresh(ttf, source)) continue;
    copyFileSync(source, copy);
    try {
      // Writes the .ttf beside its input.
      execFileSync(decompress, [copy], { stdio: ["ignore", "ignore", "pipe"] });
    } catch (failure) {
      throw new Error(`cannot convert ${face}.woff2 to TrueType with ${decompress} (scripts/setup installs it): ${String(failure)}`);
    }
  }
}

export function charterTtf(): Plugin {
  return {
    name: "quorvel-charter-ttf",
    config: () => ({ resolve: { alias: { "@charter-ttf": CHARTER_TTF_DIR } } }),
    buildStart() {
      convertCharter();
    },
  };
}
