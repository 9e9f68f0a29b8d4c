import { render } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { describe, expect, it } from "vitest";
import { splitBoldSpans } from "@/lib/i18n/bold-spans";
import { createI18n } from "@/lib/i18n/i18n";
import { TextWithBold } from "./text-with-bold";

describe("bold spans", () => {
  it.each([
    [
      "Narrator: <strong>{{name}}</strong>.",
      [
        ["Narrator: ", false],
        ["{{name}}", true],
        [".", false],
      ],
    ],
    [
      "<strong>a</strong><strong>b</strong>",
      [
        ["a", true],
        ["b", true],
      ],
    ],
    ["plain", [["plain", false]]],
    ["open <strong>never closed", [["open <strong>never closed", false]]],
    ["", []],
  ])("%j", (template, expected) => {
    expect(splitBoldSpans(template).map((p) => [p.text, p.bold])).toStrictEqual(expected);
  });

  it("puts values in after the split, as text", () => {
    const { container } = render(
      <I18nextProvider i18n={createI18n("ja")}>
        <TextWithBold i18nKey="characters.narrator_set" values={{ name: "<strong>Eve</strong> & {{name}} $&" }} />
      </I18nextProvider>,
    );
    const bold = container.querySelectorAll("strong");
    expect(bold).toHaveLength(1);
    expect(bold[0]?.textContent).toBe("<strong>Eve</strong> & {{name}} $&");
    expect(container.textContent).toBe("語り手：<strong>Eve</strong> & {{name}} $&。");
  });
});
