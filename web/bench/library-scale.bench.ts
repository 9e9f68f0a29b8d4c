/*
 * A library of 2,000 manuscripts: how long the library takes from the click that opens it to
 * the first frame with every card, the longest main-thread task meanwhile, and the frame
 * times while the list is scrolled from top to bottom. Prints the figures; asserts no time.
 */
import { SAMPLE_MANUSCRIPT } from "../e2e/docx";
import { signIn, test } from "../e2e/host";
import { importDirectly, reopenLibrary, sampleDocx } from "../e2e/manuscripts";

const COUNT = 2000;

test("library of 2,000 manuscripts", async ({ page, host }, testInfo) => {
  await page.setViewportSize({ width: 1440, height: 1000 });
  await page.goto(host.url);
  await signIn(page);
  const path = sampleDocx(testInfo, "scale.docx", SAMPLE_MANUSCRIPT);
  const started = Date.now();
  for (let i = 0; i < COUNT; i++) await importDirectly(host, path);
  console.log(`imported ${COUNT} manuscripts in ${((Date.now() - started) / 1000).toFixed(1)} s`);

  // Leave the library, then time its return.
  await page.getByRole("button", { name: "Settings" }).click();
  await page.evaluate(() => {
    const w = window as unknown as { longTasks: number[] };
    w.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) w.longTasks.push(entry.duration);
    }).observe({ type: "longtask" });
  });
  const firstRender = await page.evaluate(
    (count) =>
      new Promise<number>((resolve) => {
        const t0 = performance.now();
        (document.querySelector(".topbar-logo") as HTMLElement).click();
        const check = () => {
          if (document.querySelectorAll(".manuscript-card").length === count) {
            // The frame after the one that holds every card has been painted.
            requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - t0)));
          } else requestAnimationFrame(check);
        };
        check();
      }),
    COUNT,
  );
  const renderTasks = await page.evaluate(() => (window as unknown as { longTasks: number[] }).longTasks.splice(0));

  const frames = await page.evaluate(
    () =>
      new Promise<number[]>((resolve) => {
        const scroller = document.querySelector(".main-content") as HTMLElement;
        const steps = 120;
        const stride = (scroller.scrollHeight - scroller.clientHeight) / steps;
        const gaps: number[] = [];
        let last = performance.now();
        let i = 0;
        const step = () => {
          const now = performance.now();
          gaps.push(now - last);
          last = now;
          if (++i > steps) return resolve(gaps.slice(1));
          scroller.scrollTop = i * stride;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
  const scrollTasks = await page.evaluate(() => (window as unknown as { longTasks: number[] }).longTasks);
  const sorted = [...frames].sort((a, b) => a - b);
  const pick = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!.toFixed(1);
  console.log(`first render of ${COUNT} cards: ${firstRender.toFixed(0)} ms (click to painted frame)`);
  console.log(`longest task while rendering: ${Math.max(0, ...renderTasks).toFixed(0)} ms`);
  console.log(`scroll top to bottom in ${frames.length} frames: median ${pick(0.5)} ms, p95 ${pick(0.95)} ms, max ${pick(1)} ms`);
  console.log(`long tasks while scrolling: ${scrollTasks.length}`);
  await reopenLibrary(page);
});
