import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { Modal } from "./modal";

function Page({ closable }: { closable: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      {open && (
        <Modal
          labelledBy="t"
          onClose={closable ? () => setOpen(false) : undefined}
          overlayClassName="backdrop"
          className="box"
        >
          <h2 id="t">Title</h2>
          <button type="button">First</button>
          <button type="button" disabled>
            Off
          </button>
          <button type="button">Last</button>
        </Modal>
      )}
    </>
  );
}

/** A dialog whose one control goes away when pressed, like a refresh link replaced by its answer. */
function Vanishing() {
  const [open, setOpen] = useState(true);
  const [asked, setAsked] = useState(false);
  return open ? (
    <Modal labelledBy="v" onClose={() => setOpen(false)} overlayClassName="backdrop" className="box">
      <h2 id="v">Balance</h2>
      {asked ? <span>42</span> : <button onClick={() => setAsked(true)}>Refresh</button>}
    </Modal>
  ) : (
    <p>closed</p>
  );
}

/** A dialog that opens a second one, which may not be closed. */
function Nested() {
  const [outer, setOuter] = useState(true);
  return outer ? (
    <Modal labelledBy="o" onClose={() => setOuter(false)} overlayClassName="backdrop" className="box">
      <h2 id="o">Outer</h2>
      <Modal labelledBy="i" overlayClassName="backdrop" className="box">
        <h2 id="i">Inner</h2>
        <button type="button">Wait</button>
      </Modal>
    </Modal>
  ) : null;
}

function openDialog(closable: boolean) {
  const { container } = render(<Page closable={closable} />);
  const opener = screen.getByRole("button", { name: "Open" });
  opener.focus();
  fireEvent.click(opener);
  return { opener, page: container };
}

describe("Modal", () => {
  it("is a named dialog that takes focus and leaves the page behind inert", () => {
    const { page } = openDialog(true);
    const dialog = screen.getByRole("dialog", { name: "Title" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(document.activeElement?.textContent).toBe("First");
    expect((page as HTMLElement & { inert: boolean }).inert).toBe(true);
  });

  it.each([
    ["Tab on the last", "Last", false, "First"],
    ["Shift+Tab on the first", "First", true, "Last"],
  ])("keeps focus inside: %s", (_case, from, shiftKey, to) => {
    openDialog(true);
    const start = screen.getByRole("button", { name: from });
    start.focus();
    fireEvent.keyDown(start, { key: "Tab", shiftKey });
    expect(document.activeElement?.textContent).toBe(to);
  });

  it("closes on Escape and on the backdrop, and hands focus and the page back", () => {
    const { opener, page } = openDialog(true);
    fireEvent.keyDown(document.activeElement as Element, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(opener);
    expect((page as HTMLElement & { inert: boolean }).inert).toBe(false);

    fireEvent.click(opener);
    fireEvent.click(screen.getByRole("button", { name: "First" }));
    expect(screen.queryByRole("dialog")).not.toBeNull();
    fireEvent.click(document.querySelector(".backdrop") as Element);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stays open on Escape and on the backdrop while closing is not allowed", () => {
    openDialog(false);
    fireEvent.keyDown(document.activeElement as Element, { key: "Escape" });
    fireEvent.click(document.querySelector(".backdrop") as Element);
    expect(screen.queryByRole("dialog")).not.toBeNull();
  });

  it("keeps focus and Escape when its focused control goes away", () => {
    render(<Vanishing />);
    const refresh = screen.getByRole("button", { name: "Refresh" });
    refresh.focus();
    fireEvent.click(refresh);
    expect(screen.getByText("42")).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole("dialog", { name: "Balance" }));
    // Even a key that reaches only the body closes it.
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(screen.getByText("closed")).toBeTruthy();
  });

  it("lets only the topmost dialog answer: one that may not close keeps its parent open", () => {
    render(<Nested />);
    expect(document.activeElement?.textContent).toBe("Wait");
    fireEvent.keyDown(document.activeElement as Element, { key: "Escape" });
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(screen.getAllByRole("dialog", { hidden: true })).toHaveLength(2);
  });
});
