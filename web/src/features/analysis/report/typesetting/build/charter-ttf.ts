/*
 * Charter as TrueType. The npm package ships only WOFF2, but the four faces are served as TTF
 * under /assets/ so the page and the PDF report (whose font loader reads TrueType) share the
 * same files. Before each build or dev server start, Debian's woff2_decompress turns each face
 * into a .ttf in a cache folder, which the alias "@charter-ttf" names for style sheets and imports.
 */
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Plugin } from "vite";
import { NODE_MODULES } from "./node-modules";

/** The four faces, by the names the report's list of faces gives them. */
export const CHARTER_FILES = {
  charterRegular: "charter_regular",
  charterItalic: "charter_italic",
  charterBold: "charter_bold",
  charterBoldItalic: "charter_bold_italic",
} as const;
export const CHARTER_FACES = Object.values(CHARTER_FILES);

const sourceDir = join(NODE_MODULES, "charter-webfont", "fonts");
export const CHARTER_TTF_DIR = join(NODE_MODULES, ".cache", "charter-ttf");

export const charterPath = (face: (typeof CHARTER_FACES)[number]) => join(CHARTER_TTF_DIR, `${face}.ttf`);

function isFresh(target: string, source: string): boolean {
  return existsSync(target) && statSync(target).mtimeMs >= statSync(source).mtimeMs;
}

/** Writes <face>.ttf for each face into the cache folder, unless it is already up to date. */
export function convertCharter(decompress = "woff2_decompress"): void {
  mkdirSync(CHARTER_TTF_DIR, { recursive: true });
  for (const face of CHARTER_FACES) {
    const source = join(sourceDir, `${face}.woff2`);
    const copy = join(CHARTER_TTF_DIR, `${face}.woff2`);
    const ttf = charterPath(face);
    if (!isFresh(ttf, source)) {
      copyFileSync(source, copy);
      try {
        // Writes the .ttf beside its input.
        execFileSync(decompress, [copy], { stdio: ["ignore", "ignore", "pipe"] });
      } catch (failure) {
        throw new Error(
          `cannot convert ${face}.woff2 to TrueType with ${decompress} (scripts/setup installs it): ${String(failure)}`,
        );
      }
    }
    fixDescenders(ttf);
  }
}

/** The tables of a TrueType file: where each one lies and where its directory entry is. */
export function fontTables(bytes: Buffer): Map<string, { entry: number; offset: number; length: number }> {
  const tables = new Map<string, { entry: number; offset: number; length: number }>();
  const count = bytes.readUInt16BE(4);
  for (let i = 0; i < count; i++) {
    const entry = 12 + 16 * i;
    tables.set(bytes.toString("latin1", entry, entry + 4), {
      entry,
      offset: bytes.readUInt32BE(entry + 8),
      length: bytes.readUInt32BE(entry + 12),
    });
  }
  return tables;
}

/** The TrueType checksum: the sum of the big-endian 32-bit words, the last one padded with zeros. */
export function fontChecksum(bytes: Buffer, offset: number, length: number): number {
  let sum = 0;
  for (let i = 0; i < length; i += 4) {
    let word = 0;
    for (let k = 0; k < 4; k++) word = word * 256 + (i + k < length ? bytes[offset + i + k]! : 0);
    sum = (sum + word) >>> 0;
  }
  return sum;
}

/**
 * Charter's files hold their descenders as positive numbers, where the format wants them
 * below the baseline (negative). An engine that reads a face's own metrics instead of the
 * style sheet's overrides (WebKitGTK does) then sets every Charter line a quarter of an em
 * too low, into the line below. Negates them in place and keeps the checksums right; a file
 * that is already right is left as it is.
 */
export function fixDescenders(path: string): void {
  const bytes = readFileSync(path);
  const tables = fontTables(bytes);
  const changed = new Set<string>();
  for (const [tag, field] of [
    ["hhea", 6],
    ["OS/2", 70],
  ] as const) {
    const table = tables.get(tag);
    if (!table) continue;
    const value = bytes.readInt16BE(table.offset + field);
    if (value > 0) {
      bytes.writeInt16BE(-value, table.offset + field);
      changed.add(tag);
    }
  }
  if (changed.size === 0) return;
  for (const tag of changed) {
    const table = tables.get(tag)!;
    bytes.writeUInt32BE(fontChecksum(bytes, table.offset, table.length), table.entry + 4);
  }
  const head = tables.get("head");
  if (head) {
    // The whole-file adjustment is computed with itself at zero; the head table's own sum ignores it.
    bytes.writeUInt32BE(0, head.offset + 8);
    bytes.writeUInt32BE(fontChecksum(bytes, head.offset, head.length), head.entry + 4);
    bytes.writeUInt32BE((0xb1b0afba - fontChecksum(bytes, 0, bytes.length)) >>> 0, head.offset + 8);
  }
  writeFileSync(path, bytes);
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
