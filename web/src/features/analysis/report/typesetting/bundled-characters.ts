/* For the tests: every character the bundled faces draw, as the PDF library reads the face files. */
import { Font } from "@react-pdf/renderer";

/** A face's private-use glyphs are its own (alternates, ornaments), not characters a writer types. */
const privateUse = (cp: number) => (cp >= 0xe000 && cp <= 0xf8ff) || cp >= 0xf0000;

/** The union of the registered faces' character maps, private use left out. */
export async function bundledCharacters(): Promise<Set<number>> {
  const union = new Set<number>();
  for (const { sources } of Object.values(Font.getRegisteredFonts())) {
    for (const source of sources) {
      await source.load();
      for (const cp of (source.data as { characterSet: number[] }).characterSet) if (!privateUse(cp)) union.add(cp);
    }
  }
  return union;
}
