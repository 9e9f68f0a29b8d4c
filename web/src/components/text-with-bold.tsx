/*
 * A catalogue text with bold spans: the template is split first, then each piece gets the
 * values, and every piece is rendered as a text node.
 */
import { Fragment } from "react";
import { useTranslation } from "react-i18next";
import { splitBoldSpans } from "@/lib/i18n/bold-spans";

export function TextWithBold({ i18nKey, values }: { i18nKey: string; values: Record<string, string> }) {
  const { t, i18n } = useTranslation();
  const template = t(i18nKey, { skipInterpolation: true });
  const fill = (text: string) => i18n.services.interpolator.interpolate(text, values, i18n.language, {});
  return (
    <>
      {splitBoldSpans(template).map((piece, i) =>
        piece.bold ? <strong key={i}>{fill(piece.text)}</strong> : <Fragment key={i}>{fill(piece.text)}</Fragment>,
      )}
    </>
  );
}
