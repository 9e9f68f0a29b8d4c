/*
 * Stands in for the PDF library's built-in English hyphenation. The report sets its own
 * word-break rule, so the library's patterns are never asked; left in, they would be read into a
 * table each time the report worker starts, on the way to the first export.
 */
export const syllables = (word: string): string[] => [word];
export const hyphenate = (word: string): string => word;
