import { act, fireEvent, render, screen } from "@testing-library/react";
import { I18nextProvider } from "react-i18next";
import { RouterProvider, createMemoryRouter } from "react-router";
import { describe, expect, it, vi } from "vitest";
import { createI18n } from "@/lib/i18n/i18n";
import { AppLayout } from "./app-layout";

function Broken(): never {
  throw new Error("bad record");
}

describe("app layout", () => {
  it("shows a failed screen's message under the top bar and leads back to the library", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const router = createMemoryRouter(
      [
        {
          element: <AppLayout />,
          children: [
            { path: "/library", element: <p>shelf</p> },
            { path: "/broken", element: <Broken /> },
          ],
        },
      ],
      { initialEntries: ["/library", "/broken"] },
    );
    render(
      <I18nextProvider i18n={createI18n("de")}>
        <RouterProvider router={router} />
      </I18nextProvider>,
    );
    expect(screen.getByRole("alert").textContent).toContain("Auf diesem Bildschirm ist etwas schiefgelaufen.");
    expect(screen.getByRole("button", { name: "Einstellungen" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "← Zurück zur Bibliothek" }));
    expect(await screen.findByText("shelf")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("opens each screen at the top of the shared scroller", async () => {
    const router = createMemoryRouter(
      [
        {
          element: <AppLayout />,
          children: [
            { path: "/a", element: <p>first</p> },
            { path: "/b", element: <p>second</p> },
          ],
        },
      ],
      { initialEntries: ["/a"] },
    );
    render(
      <I18nextProvider i18n={createI18n("en")}>
        <RouterProvider router={router} />
      </I18nextProvider>,
    );
    const main = document.querySelector("main") as HTMLElement;
    main.scrollTop = 535;
    expect(main.scrollTop).toBe(535);
    await act(() => router.navigate("/b"));
    expect(screen.getByText("second")).toBeTruthy();
    expect(main.scrollTop).toBe(0);
  });
});
