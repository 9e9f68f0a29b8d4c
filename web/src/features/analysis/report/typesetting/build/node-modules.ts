/* The page's npm packages, where the build-time face tools read their sources and keep their cache. */
import { join } from "node:path";
import { fileURLToPath } from "node:url";

// This folder lies six levels below web/.
export const NODE_MODULES = join(fileURLToPath(new URL("../../../../../../", import.meta.url)), "node_modules");
