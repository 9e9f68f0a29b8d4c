/*
 * A library of 2,000 manuscripts. Figures, from the click that opens the library: the first
 * painted frame with cards, the frame with every card, the back end's share (the list reply)
 * and the longest main-thread task; then frame times while scrolling like a mouse wheel and
 * after a jump to the end. Prints the figures; asserts no time.
 */
import { signIn, test } from "../e2e/host";
import { importDirectly, reopenLibrary, sampleDocx } from "../e2e/manuscripts";

const COUNT = 2000;

type Probe = { longTasks: number[] };

test("library of 2,000 manuscripts", async ({ page, host }, testInfo) => {
  await page.setViewportSize({ width: 1440, height: 1000 });
  await page.goto(host.url);
  await signIn(page);
  const path = sampleDocx(testInfo, "scale.docx");
  const started = Date.now();
  for (let i = 0; i < COUNT; i++) await importDirectly(host, path);
  console.log(`imported ${COUNT} manuscripts through the back end in ${((Date.now() - started) / 1000).toFixed(1)} s`);

  const t0 = Date.now();
  await host.invoke("get_manuscripts").then((r) => r.arrayBuffer());
  const backEndOnly = Date.now() - t0;

  await page.getByRole("button", { name: "Settings" }).click();
  await page.evaluate(() => {
    performance.clearResourceTimings();
    const probe = window as unknown as Probe;
    probe.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) probe.longTasks.push(entry.duration);
    }).observe({ type: "longtask" });
  });

  const open = await page.evaluate(
    (count) =>
      new Promise<{ first: number; all: number }>((resolve) => {
        const t0 = performance.now();
        let first = 0;
        // The screen's first frame still holds the list of the last visit; count only the fresh read's cards.
        let read = false;
        const loading = () => document.querySelector("[aria-busy='true']") !== null;
        const watch = new MutationObserver(() => (read ||= loading()));
        watch.observe(document.body, { childList: true, subtree: true });
        (document.querySelector(".topbar-logo") as HTMLElement).click();
        const painted = (then: (t: number) => void) =>
          requestAnimationFrame(() => requestAnimationFrame(() => then(performance.now() - t0)));
        const check = () => {
          const cards = read && !loading() ? document.querySelectorAll(".manuscript-card").length : 0;
          if (cards > 0 && first === 0) painted((t) => (first = t));
          if (cards === count) {
            watch.disconnect();
            painted((all) => resolve({ first: first || all, all }));
          } else requestAnimationFrame(check);
        };
        check();
      }),
    COUNT,
  );
  const list = await page.evaluate(() => {
    const entry = performance.getEntriesByType("resource").find((e) => e.name.includes("/ipc/get_manuscripts"));
    return entry?.duration ?? NaN;
  });
  const openTasks = await page.evaluate(() => (window as unknown as Probe).longTasks.splice(0));

  const frameGaps = (script: string) =>
    page.evaluate(
      (body) =>
        new Promise<number[]>((resolve) => {
          const scroller = document.querySelector(".main-content") as HTMLElement;
          const next = new Function("scroller", "i", body) as (s: HTMLElement, i: number) => boolean;
          const gaps: number[] = [];
          let last = performance.now();
          let i = 0;
          const step = () => {
            const now = performance.now();
            if (i > 0) gaps.push(now - last);
            last = now;
            if (!next(scroller, i++)) return resolve(gaps);
            requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        }),
      script,
    );
  // A wheel: 100 px a frame for 300 frames (about 150 rows of cards).
  const wheel = await frameGaps("if (i >= 300) return false; scroller.scrollTop += 100; return true;");
  const wheelTasks = await page.evaluate(() => (window as unknown as Probe).longTasks.splice(0));
  // The End key: straight to the last cards, then a few frames there.
  const jump = await frameGaps("if (i === 0) scroller.scrollTop = scroller.scrollHeight; return i < 5;");

  // The same wheel without the animated background, to tell its share from the cards'.
  await page.evaluate(() => {
    (document.querySelector(".main-content") as HTMLElement).scrollTop = 0;
    (document.querySelector(".animated-background") as HTMLElement).style.display = "none";
  });
  const bare = await frameGaps("if (i >= 300) return false; scroller.scrollTop += 100; return true;");

  const stats = (gaps: number[]) => {
    const sorted = [...gaps].sort((a, b) => a - b);
    const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!.toFixed(1);
    return `median ${at(0.5)} ms, p95 ${at(0.95)} ms, max ${at(1)} ms`;
  };
  console.log(
    `first cards painted ${open.first.toFixed(0)} ms, all ${COUNT} cards painted ${open.all.toFixed(0)} ms after the click`,
  );
  console.log(
    `  of which the list reply (get_manuscripts, ${COUNT} records) took ${list.toFixed(0)} ms (${backEndOnly} ms asked from outside the page)`,
  );
  console.log(
    `  longest main-thread task ${Math.max(0, ...openTasks).toFixed(0)} ms (${openTasks.length} tasks over 50 ms)`,
  );
  console.log(`wheel scroll, ${wheel.length} frames: ${stats(wheel)}; ${wheelTasks.length} tasks over 50 ms`);
  console.log(`wheel scroll without the animated background: ${stats(bare)}`);
  console.log(`jump to the end: first frame ${jump[0]?.toFixed(1)} ms, then ${stats(jump.slice(1))}`);
  await reopenLibrary(page);
});
