/*
 * Starts build/quorvel-browser-host with the in-process fakes for each test, in a fresh data
 * folder, and waits for its "ready http://127.0.0.1:PORT/ token=SECRET" line. Teardown signs
 * out (so the keyring holds no refresh token for the next test) and stops the host.
 */
import { type ChildProcess, spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { type Page, test as base } from "@playwright/test";

export const HOST_PATH =
  process.env.QUORVEL_BROWSER_HOST ?? fileURLToPath(new URL("../../build/quorvel-browser-host", import.meta.url));

export interface Host {
  origin: string;
  token: string;
  /** The page address with the secret, as the browser opens it. */
  url: string;
  invoke(cmd: string, args?: object): Promise<Response>;
}

/** A loopback port free this moment, for the host's sign-in listener, so runs side by side never share the program's own. */
function freeLoopbackPort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      server.close(() =>
        typeof address === "object" && address ? resolve(address.port) : reject(new Error("no port")),
      );
    });
  });
}

function waitForReady(child: ChildProcess): Promise<{ origin: string; token: string }> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("browser host did not get ready in 30 s")), 30_000);
    const lines = createInterface({ input: child.stdout! });
    lines.on("line", (line) => {
      const m = /^ready (http:\/\/127\.0\.0\.1:\d+)\/ token=(\S+)$/.exec(line.trim());
      if (!m) return;
      clearTimeout(timer);
      resolve({ origin: m[1]!, token: m[2]! });
    });
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`browser host exited early with ${code}`));
    });
  });
}

export const test = base.extend<{ fakeServices: boolean; host: Host }>({
  // Roads that never sign in run without the fakes of the identity provider and cloud API.
  fakeServices: [true, { option: true }],
  host: async ({ fakeServices }, use, testInfo) => {
    const dataHome = mkdtempSync(join(tmpdir(), "quorvel-e2e-"));
    const loopback = ["--loopback-port", String(await freeLoopbackPort())];
    const child = spawn(HOST_PATH, fakeServices ? ["--fake-services", ...loopback] : loopback, {
      env: { ...process.env, XDG_DATA_HOME: dataHome },
      stdio: ["ignore", "pipe", "pipe"],
    });
    // The host says on standard error when a build has no fakes and serves without them.
    let withoutFakes = false;
    createInterface({ input: child.stderr! }).on("line", (line) => {
      if (line.startsWith("--fake-services:")) withoutFakes = true;
      process.stderr.write(`${line}\n`);
    });
    try {
      const { origin, token } = await waitForReady(child);
      // That line is written before the ready line; give its pipe a moment to be read.
      await new Promise((resolve) => setTimeout(resolve, 100));
      testInfo.skip(fakeServices && withoutFakes, "this build of the browser host has no fake services");
      const invoke = (cmd: string, args: object = {}) =>
        fetch(`${origin}/ipc/${encodeURIComponent(cmd)}`, {
          method: "POST",
          headers: { "X-Quorvel-Token": token, "Content-Type": "application/json" },
          body: JSON.stringify(args),
        });
      await use({ origin, token, url: `${origin}/?token=${token}`, invoke });
      await invoke("auth_logout").catch(() => undefined);
    } finally {
      const exited = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5_000))]);
      if (child.exitCode === null) child.kill("SIGKILL");
      rmSync(dataHome, { recursive: true, force: true });
    }
  },
});

export { expect } from "@playwright/test";

/** Stores preferences for the page's origin before any of its scripts run. */
export async function presetPrefs(page: Page, prefs: object): Promise<void> {
  await page.addInitScript((text) => {
    if (!window.sessionStorage.getItem("prefs-preset")) {
      window.localStorage.setItem("quorvel_prefs", text);
      window.sessionStorage.setItem("prefs-preset", "1");
    }
  }, JSON.stringify(prefs));
}

/** Signs in through the fake identity provider and waits for the signed-in frame. */
export async function signIn(page: Page): Promise<void> {
  await page.getByRole("button", { name: "Sign in" }).click();
  await page.locator("header.topbar").waitFor();
}

/** Queues the next native dialog answer: a path, a list of paths, null (cancel), or true/false (confirm). */
export async function answerNextDialog(host: Host, answer: unknown): Promise<void> {
  const response = await fetch(`${host.origin}/test/dialog`, {
    method: "POST",
    headers: { "X-Quorvel-Token": host.token, "Content-Type": "application/json" },
    body: JSON.stringify(answer),
  });
  if (!response.ok) throw new Error(`queueing a dialog answer failed: ${response.status}`);
}

/** The URLs the opener was asked to open, oldest first. */
export async function openedUrls(host: Host): Promise<string[]> {
  const response = await fetch(`${host.origin}/test/opened`, { headers: { "X-Quorvel-Token": host.token } });
  return (await response.json()) as string[];
}

/** Hands payment or sign-in links to the running application, as a later start of the program does. */
export async function sendDeepLink(host: Host, urls: string | string[]): Promise<void> {
  const response = await fetch(`${host.origin}/test/deep-link`, {
    method: "POST",
    headers: { "X-Quorvel-Token": host.token, "Content-Type": "application/json" },
    body: JSON.stringify(urls),
  });
  if (!response.ok) throw new Error(`delivering a deep link failed: ${response.status}`);
}

/** Queues the fake cloud API's next reply to an endpoint such as "POST /v1/feedback". */
export async function queueCloudReply(host: Host, endpoint: string, status: number, body: unknown): Promise<void> {
  const response = await fetch(`${host.origin}/test/cloud`, {
    method: "POST",
    headers: { "X-Quorvel-Token": host.token, "Content-Type": "application/json" },
    body: JSON.stringify({ endpoint, status, body }),
  });
  if (!response.ok) throw new Error(`scripting the fake cloud failed: ${response.status}`);
}

/** The requests the fake cloud API got for an endpoint, oldest first, with their JSON bodies. */
export async function cloudRequests(host: Host, endpoint: string): Promise<{ target: string; body: unknown }[]> {
  const response = await fetch(`${host.origin}/test/cloud?endpoint=${encodeURIComponent(endpoint)}`, {
    headers: { "X-Quorvel-Token": host.token },
  });
  return (await response.json()) as { target: string; body: unknown }[];
}
