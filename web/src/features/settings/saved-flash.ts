import { useCallback, useState } from "react";

export const SAVED_FLASH_MS = 1800;

/**
 * The "Saved" indicator: on at each save, off 1800 ms later. A later save does not restart an
 * earlier timer, so after two quick saves it goes off 1800 ms after the first.
 */
export function useSavedFlash(): [shown: boolean, flash: () => void] {
  const [shown, setShown] = useState(false);
  const flash = useCallback(() => {
    setShown(true);
    setTimeout(() => setShown(false), SAVED_FLASH_MS);
  }, []);
  return [shown, flash];
}
