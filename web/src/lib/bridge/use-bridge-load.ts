/*
 * A screen's read from the back end, sent when the screen mounts and again when its key (the
 * route's id) changes. The reply of a read the screen has moved on from is dropped; a failure
 * keeps its text. `loading` is true from each start until that read has settled.
 */
import { useEffect, useState } from "react";
import { useLatest } from "@/lib/hooks/use-latest";
import { failureText } from "./transport";

export function useBridgeLoad<T>(key: string, read: () => Promise<T>, apply: (value: T) => void) {
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const latest = useLatest({ read, apply });

  useEffect(() => {
    let current = true;
    setLoading(true);
    latest.current
      .read()
      .then((value) => {
        if (current) latest.current.apply(value);
      })
      .catch((failure: unknown) => {
        if (current) setError(failureText(failure));
      })
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
  }, [key, latest]);

  return { loading, error, setError };
}
