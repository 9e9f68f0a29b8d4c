/*
 * Small Word documents for the end-to-end roads: word/document.xml in a ZIP with stored
 * (uncompressed) members, which is all the importer reads.
 */
import { writeFileSync } from "node:fs";

export interface DocxParagraph {
  text: string;
  /** "Heading1" starts a chapter, "Heading2" a scene. */
  style?: "Heading1" | "Heading2";
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff]! ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function zipStored(members: { name: string; data: Uint8Array }[]): Buffer {
  const local: Buffer[] = [];
  const central: Buffer[] = [];
  let offset = 0;
  for (const { name, data } of members) {
    const nameBytes = Buffer.from(name, "utf8");
    const crc = crc32(data);
    const head = Buffer.alloc(30);
    head.writeUInt32LE(0x04034b50, 0);
    head.writeUInt16LE(20, 4);
    head.writeUInt16LE(0x0800, 6); // names are UTF-8
    head.writeUInt32LE(crc, 14);
    head.writeUInt32LE(data.length, 18);
    head.writeUInt32LE(data.length, 22);
    head.writeUInt16LE(nameBytes.length, 26);
    local.push(head, nameBytes, Buffer.from(data));
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE(20, 4);
    entry.writeUInt16LE(20, 6);
    entry.writeUInt16LE(0x0800, 8);
    entry.writeUInt32LE(crc, 16);
    entry.writeUInt32LE(data.length, 20);
    entry.writeUInt32LE(data.length, 24);
    entry.writeUInt16LE(nameBytes.length, 28);
    entry.writeUInt32LE(offset, 42);
    central.push(entry, nameBytes);
    offset += head.length + nameBytes.length + data.length;
  }
  const centralBytes = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(members.length, 8);
  end.writeUInt16LE(members.length, 10);
  end.writeUInt32LE(centralBytes.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...local, centralBytes, end]);
}

const escapeXml = (text: string) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

export function documentXml(paragraphs: DocxParagraph[]): string {
  const body = paragraphs
    .map(({ text, style }) => {
      const props = style ? `<w:pPr><w:pStyle w:val="${style}"/></w:pPr>` : "";
      return `<w:p>${props}<w:r><w:t xml:space="preserve">${escapeXml(text)}</w:t></w:r></w:p>`;
    })
    .join("");
  return (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' +
    '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">' +
    `<w:body>${body}</w:body></w:document>`
  );
}

/** Writes a .docx holding the paragraphs to `path`. */
export function writeDocx(path: string, paragraphs: DocxParagraph[]): void {
  writeFileSync(path, zipStored([{ name: "word/document.xml", data: Buffer.from(documentXml(paragraphs), "utf8") }]));
}

/**
 * A short first-person English manuscript (about 330 words, enough for the perspective check):
 * two chapters, three scenes, and a cast that the importer finds (Margaret and Thomas often,
 * Eleanor in two scenes).
 */
export const SAMPLE_MANUSCRIPT: DocxParagraph[] = [
  { text: "Chapter 1: The Harbour", style: "Heading1" },
  {
    text: "I met Margaret at the harbour the morning the fog came in. I remember the gulls, and I remember that Margaret said Thomas would be late again. I did not mind; I had waited for him before, and I knew the tide would hold the boats until noon.",
  },
  {
    text: "Thomas arrived at noon with a crate of letters. Margaret read the first one aloud while Thomas watched the boats, and I stood between them with my hands in my pockets. I was cold, but I did not want to leave before she finished.",
  },
  {
    text: "I asked who had written them. Thomas shrugged. Margaret folded the letter and said I would know soon enough. I have thought about that answer many times since, and I still do not know whether she meant it kindly.",
  },
  { text: "The Letters", style: "Heading2" },
  {
    text: "Margaret kept the letters in a tin box under the stairs. Thomas asked about Eleanor, and Margaret did not answer. I listened from the kitchen, where I was pretending to read, and I heard the lid of the box close twice.",
  },
  {
    text: "That night I took the box to my room. I did not open it. I sat on the bed and held it, and I wondered what Eleanor had written that Margaret would not say aloud.",
  },
  { text: "Chapter 2: The House on the Hill", style: "Heading1" },
  {
    text: "I walked with Thomas up the hill the next morning. Thomas spoke of Eleanor and of the winter she left, and I let him talk, because I had never heard him say so much at once. Margaret waited for us at the gate with her coat buttoned to the chin.",
  },
  {
    text: "Margaret opened the door of the old house. Thomas followed her inside, and I stayed on the step until the rain stopped. When I finally went in, I found them both at the window, looking at the harbour as if the fog might give something back.",
  },
  {
    text: "I put the tin box on the table between them. Margaret looked at me for a long time. Then Thomas opened it, and I saw that every letter was addressed to me.",
  },
];
