import type { Language } from "../languages";
import { de } from "./de";
import { type Catalogue, en } from "./en";
import { es } from "./es";
import { fr } from "./fr";
import { it } from "./it";
import { ja } from "./ja";
import { ko } from "./ko";
import { pt } from "./pt";
import { ru } from "./ru";
import { zh } from "./zh";

export type { Catalogue };

export const catalogues: Record<Language, Catalogue> = { en, es, fr, de, it, ja, ko, pt, ru, zh };
