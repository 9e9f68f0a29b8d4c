import type { Language } from "../languages";
import { type Catalogue, en } from "./en";

export type { Catalogue };

export const catalogues: Partial<Record<Language, Catalogue>> = { en };
