// The browser build in a real browser: headless chromium (Debian's, driven by playwright-core)
// opens build-web/meadowby.html on 127.0.0.1 in a 393x851 phone viewport with touch.
//   node tools/web/web_test.mjs NATIVE_BUILD_DIR WEB_BUILD_DIR
// - every play script of tests/scenarios runs in the page through the driver and must print the
//   same lines and end with the same status as the headless native run; the parity script, drawn
//   on the canvas, also leaves the same store;
// - a record saved in the page survives reloads, played by script and by touch;
// - a browser that refuses storage still plays, from memory, and says so on screen;
// - reminders due while the page is hidden become browser notifications where allowed, else none;
// - the web client keeps its size and time limits in the browser;
// - the download (gzip) and the first frame are measured against a bare SDL2 page.
// Screenshots go to NATIVE_BUILD_DIR/shots/web/. Ends with "N passed, N failed".
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import { PHONE, launchChromium, servePage } from "./page_server.mjs";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const [nativeDir, webDir] = process.argv.slice(2).map((d) => path.resolve(d));
if (!nativeDir || !webDir) {
  console.error("usage: node tools/web/web_test.mjs NATIVE_BUILD_DIR WEB_BUILD_DIR");
  process.exit(2);
}
const shots = path.join(nativeDir, "shots", "web");
fs.mkdirSync(shots, { recursive: true });

const SCRIPT_START = "2026-05-04 10:00:00";
const EXIT_LINE = /^meadowby: exit status (\d+)$/;
let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${ok || !detail ? "" : "\n     " + detail}`);
}

// --- The page's server: the build folder on 127.0.0.1, on a free port ---
// What the web client is tried on (tools/web/fetch_check.cpp); anything else is a 404.
const DOT_PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=",
  "base64",
);
const FETCH_ANSWERS = {
  "/fetch/small": (res) => res.writeHead(200).end("hello"),
  "/fetch/large": (res) => res.writeHead(200).end("x".repeat(5000)),
  "/fetch/slow": (res) => setTimeout(() => res.writeHead(200).end("late"), 3000),
  "/fetch/dot.png": (res) => res.writeHead(200, { "Content-Type": "image/png" }).end(DOT_PNG),
  // The game's code from a server that does not say what it is.
  "/untyped/meadowby.wasm": (res) =>
    res.writeHead(200, { "Content-Type": "application/octet-stream" })
      .end(fs.readFileSync(path.join(webDir, "meadowby.wasm"))),
};
const server = await servePage(webDir, FETCH_ANSWERS);
const base = server.base;
const browser = await launchChromium();

// A page that keeps what the game prints: console.log is its stdout, warnings its log.
async function openPage(context) {
  const page = await context.newPage();
  page.out = [];
  page.log = [];
  page.on("console", (m) => (m.type() === "log" ? page.out : page.log).push(m.text()));
  page.on("pageerror", (e) => page.log.push("page error: " + e.message));
  return page;
}
async function waitForLine(page, list, pattern, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const line = page[list].find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > end) return null;
    await page.waitForTimeout(50);
  }
}
function scriptUrl(text, extra = "") {
  return `${base}/meadowby.html?script=${encodeURIComponent(text)}${extra}`;
}
// Plays a script in the page; its printed lines and status.
async function playInPage(page, text, extra = "", ms = 120000) {
  page.out.length = 0;
  await page.goto(scriptUrl(text, extra), { waitUntil: "commit" });
  const exit = await waitForLine(page, "out", EXIT_LINE, ms);
  return {
    status: exit ? Number(EXIT_LINE.exec(exit)[1]) : null,
    lines: page.out.filter((l) => !EXIT_LINE.test(l)),
  };
}
// Waits until every save so far has reached the browser's storage; how many copies were made
// (0 when it never settled).
async function storageSettled(page, ms = 20000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const [settled, copies] = await page.evaluate(() => [
      Boolean(Module.meadowbySettled && Module.meadowbySettled()), Module.meadowbySyncs]);
    if (settled) return copies;
    await page.waitForTimeout(100);
  }
  return 0;
}
function prefsOf(lines) {
  const values = {};
  for (const l of lines) {
    const m = /^pref (\S+) = (.*)$/.exec(l);
    if (m) values[m[1]] = m[2];
  }
  return values;
}
async function hidePage(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

// --- Parity: every scenario plays the same in the page as headless ---
// The files the scripts read beside them ("web URL FILE"), handed to the page (base64 by name).
function scriptFiles(dir, scripts) {
  const files = {};
  for (const file of scripts)
    for (const m of fs.readFileSync(file, "utf8").matchAll(/^web \S+ (\S+)/gm))
      files[m[1]] = fs.readFileSync(path.join(path.dirname(file), m[1])).toString("base64");
  return files;
}
async function parity() {
  const dir = path.join(root, "tests/scenarios");
  const scripts = [];
  for (const sub of ["", "parity"])
    for (const f of fs.readdirSync(path.join(dir, sub)).sort())
      if (f.endsWith(".play")) scripts.push(path.join(dir, sub, f));
  const queue = [...scripts];
  const files = scriptFiles(dir, scripts);
  async function worker() {
    const context = await browser.newContext(PHONE);
    await context.addInitScript((f) => (window.meadowbyScriptFiles = f), files);
    let page = await openPage(context);
    for (let file; (file = queue.shift()); ) {
      const name = path.relative(dir, file);
      const native = spawnSync(path.join(nativeDir, "meadowby"), ["--headless", "--script", file], {
        encoding: "utf8",
        env: { ...process.env, MEADOWBY_QUIET_LOG: "1" },
      });
      const nativeLines = native.stdout.split("\n").filter((l) => l !== "");
      const web = await playInPage(page, fs.readFileSync(file, "utf8"), `&now=${SCRIPT_START}`);
      // A script that never ended keeps its page busy: the next one gets a new page.
      if (web.status === null) {
        await page.close();
        page = await openPage(context);
      }
      const same = JSON.stringify(web.lines) === JSON.stringify(nativeLines);
      let detail = `status ${web.status} in the page, ${native.status} headless`;
      if (!same) {
        const i = web.lines.findIndex((l, k) => l !== nativeLines[k]);
        detail += `; first difference at line ${i + 1}: page "${web.lines[i]}", headless "${nativeLines[i]}"`;
      }
      check(`parity ${name}`, web.status === 0 && native.status === 0 && same, detail);
    }
    await context.close();
  }
  await Promise.all([worker(), worker(), worker(), worker()]);
}

// --- The parity script drawn on the canvas leaves the store the headless run leaves ---
function storeRows(dir) {
  const dump = spawnSync("python3", ["-c", [
    "import json, sqlite3, sys",
    "rows = sqlite3.connect(sys.argv[1]).execute('SELECT key, kind, value FROM settings ORDER BY key')",
    "print(json.dumps(rows.fetchall()))",
  ].join("\n"), path.join(dir, "settings.db")], { encoding: "utf8" });
  return dump.status === 0 ? JSON.parse(dump.stdout) : dump.stderr;
}
async function storeParity() {
  const file = path.join(root, "tests/scenarios/parity/main_scene.play");
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "mb-web-parity-"));
  const native = spawnSync(path.join(nativeDir, "meadowby"),
    ["--headless", "--script", file, "--data-dir", path.join(tmp, "native"), "--now", SCRIPT_START],
    { encoding: "utf8", env: { ...process.env, MEADOWBY_QUIET_LOG: "1" } });
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  const web = await playInPage(page, fs.readFileSync(file, "utf8"),
    `&show=1&keep=1&now=${SCRIPT_START}`);
  await storageSettled(page);
  await page.screenshot({ path: path.join(shots, "web_parity_script_end.png") });
  // The store's files as the page keeps them (its WAL included).
  const files = await page.evaluate(() => FS.readdir("/data")
    .filter((n) => n.startsWith("settings.db"))
    .map((n) => [n, Array.from(FS.readFile("/data/" + n))]));
  fs.mkdirSync(path.join(tmp, "web"));
  for (const [name, bytes] of files) fs.writeFileSync(path.join(tmp, "web", name), Buffer.from(bytes));
  const [want, got] = [storeRows(path.join(tmp, "native")), storeRows(path.join(tmp, "web"))];
  const nativeLines = native.stdout.split("\n").filter((l) => l !== "");
  check("the parity script drawn in the page prints as headless", web.status === 0 &&
    JSON.stringify(web.lines) === JSON.stringify(nativeLines), `status ${web.status}`);
  check("and leaves the same store", Array.isArray(want) && want.length > 0 &&
    JSON.stringify(got) === JSON.stringify(want),
    `headless ${JSON.stringify(want)}\n     page ${JSON.stringify(got)}`);
  fs.rmSync(tmp, { recursive: true, force: true });
  await context.close();
}

// --- The record across reloads, by script and by touch ---
const KEPT = ["Coins", "CowLevel", "Pref_Water_Count", "Pref_Food_Count", "Pref_Water_Percent",
  "Pref_Food_Percent", "Pref_Fun_Percent"];
const QUERY = KEPT.map((key) => `pref ${key}`).join("\n") + "\n";
const SETUP = `
set Pref_Rating int 2
set CowLevel int 3
set Pref_Water_Percent int 55
set Pref_Food_Percent int 44
set Pref_Fun_Percent int 33
kill
frames 2
press Button_Shop
wait 0.5
press Button_Buy_Water
press Button_Buy_Food
frames 2
${QUERY}`;
async function reloads() {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  const played = await playInPage(page, SETUP, "&keep=1");
  const before = prefsOf(played.lines);
  check("a script on the kept store runs", played.status === 0, page.log.join("\n"));
  check("its saves reach the browser's storage", (await storageSettled(page)) > 0);

  const again = prefsOf((await playInPage(page, QUERY, "&keep=1")).lines);
  check(
    "a reload keeps coins, level, stock and needs",
    JSON.stringify(again) === JSON.stringify(before),
    `before ${JSON.stringify(before)}, after ${JSON.stringify(again)}`,
  );

  // The game itself, played by touch: the Shop button, then Water (at the phone's points).
  await page.goto(`${base}/meadowby.html`);
  const first = await waitForLine(page, "log", /first frame presented/, 30000);
  check("the game's page shows its first frame", first !== null, page.log.join("\n"));
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shots, "web_main_scene.png") });
  const soundOpen = () => page.evaluate(() => Boolean(Module.SDL2 && Module.SDL2.audioContext));
  const silentBefore = !(await soundOpen());
  // Turned to landscape the canvas follows the window and the game stays portrait in it.
  await page.setViewportSize({ width: 851, height: 393 });
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, "web_main_landscape.png") });
  await page.setViewportSize(PHONE.viewport);
  await page.waitForTimeout(800);
  await page.touchscreen.tap(100, 736);
  await page.waitForTimeout(1200);
  check("sound starts with the first touch, not before", silentBefore && (await soundOpen()));
  await page.screenshot({ path: path.join(shots, "web_shop_by_touch.png") });
  await page.touchscreen.tap(80, 345);
  await page.waitForTimeout(500);
  await hidePage(page);
  check("a hidden page saves to the browser's storage", (await storageSettled(page)) > 0);
  await page.screenshot({ path: path.join(shots, "web_hidden_paused.png") });

  // The browser's back button is the game's back key: the exit form opens over the yard.
  await page.evaluate(() => Object.defineProperty(document, "hidden", { value: false }));
  await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  await page.waitForTimeout(500);
  await page.touchscreen.tap(347, 241);
  await page.waitForTimeout(800);
  await page.goBack();
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, "web_back_button.png") });
  check("the browser's back button stays on the game", page.url() === `${base}/meadowby.html`);
  check("the game's page ran without a script error", !page.log.some((l) => /page error/.test(l)),
        page.log.filter((l) => /page error/.test(l)).join("\n"));

  await page.reload();
  const after = prefsOf((await playInPage(page, QUERY, "&keep=1")).lines);
  check(
    "water bought by touch is kept over the reload",
    Number(after.Coins) === Number(before.Coins) - 10 &&
      Number(after.Pref_Water_Count) === Number(before.Pref_Water_Count) + 1 &&
      after.CowLevel === before.CowLevel,
    `before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`,
  );
  await context.close();
}

// --- Every side scene reached by touch from the games form (pictures to look at) ---
const SIDE_SCENES = {
  coop: [116, 350], farm: [276, 350], egg: [116, 490], puzzle: [276, 490], xo: [196, 615],
};
// A cow with fun to spend (the games ask for it) and the rating already answered.
const READY_TO_PLAY = "set Pref_Rating int 2\nset Pref_Fun_Percent int 80\n";
// The game's own page opened after `script` has set up its store, shown and settled a second.
async function openPreparedGame(page, script) {
  await playInPage(page, script, "&keep=1");
  await storageSettled(page);
  await page.goto(`${base}/meadowby.html`);
  await waitForLine(page, "log", /first frame presented/, 30000);
  await page.waitForTimeout(1000);
}
async function sideScenesByTouch() {
  const errors = [];
  for (const [name, [x, y]] of Object.entries(SIDE_SCENES)) {
    const context = await browser.newContext(PHONE);
    const page = await openPage(context);
    await openPreparedGame(page, READY_TO_PLAY);
    await page.touchscreen.tap(290, 736);
    await page.waitForTimeout(1200);
    await page.touchscreen.tap(x, y);
    await page.waitForTimeout(3000);
    await page.screenshot({ path: path.join(shots, `web_side_${name}.png`) });
    errors.push(...page.log.filter((l) => /page error|Aborted/.test(l)));
    await context.close();
  }
  check("the side scenes open by touch without a script error", errors.length === 0,
        errors.join("\n"));
}

// --- Reminders as the browser's notifications, where the player allows them ---
// The page's clock is moved past the first reminder (the garden, 30 minutes after leaving) and
// the browser's Notification is watched.
function watchReminders() {
  const realNow = Date.now.bind(Date);
  window.meadowbyClockShift = 0;
  Date.now = () => realNow() + window.meadowbyClockShift;
  window.meadowbyNotified = [];
  const Real = window.Notification;
  if (!Real) return;
  function Watched(title, options) {
    const made = new Real(title, options);
    window.meadowbyNotified.push(`${title}: ${options && options.body}`);
    return made;
  }
  Object.defineProperty(Watched, "permission", { get: () => Real.permission });
  Watched.requestPermission = (...args) => Real.requestPermission(...args);
  window.Notification = Watched;
}
async function remindersAsNotifications() {
  for (const allowed of [true, false]) {
    const context = await browser.newContext({ ...PHONE, permissions: allowed ? ["notifications"] : [] });
    await context.addInitScript(watchReminders);
    const page = await openPage(context);
    await openPreparedGame(page, READY_TO_PLAY);
    await page.touchscreen.tap(196, 300);  // the sky: the touch that may ask for the permission
    await page.waitForTimeout(500);
    const permission = await page.evaluate(() => Notification.permission);
    await hidePage(page);
    // As in a really hidden tab, the page gets no animation frames (held until it shows again).
    await page.evaluate(() => {
      const real = window.requestAnimationFrame;
      window.meadowbyHeldFrames = [];
      window.requestAnimationFrame = (f) => window.meadowbyHeldFrames.push(f);
      window.meadowbyReleaseFrames = () => {
        window.requestAnimationFrame = real;
        window.meadowbyHeldFrames.forEach((f) => real(f));
      };
    });
    await page.waitForTimeout(500);
    await page.evaluate(() => (window.meadowbyClockShift = 31 * 60 * 1000));
    await page.waitForTimeout(2500);
    const shown = await page.evaluate(() => window.meadowbyNotified);
    const framesHeld = await page.evaluate(() => window.meadowbyHeldFrames.length);
    const said = page.log.filter((l) => /reminder shown by the browser/.test(l));
    const errors = page.log.filter((l) => /page error|Aborted/.test(l));
    if (allowed) {
      check("a reminder due while the page is hidden is a browser notification",
        permission === "granted" && framesHeld === 1 && JSON.stringify(shown) ===
          JSON.stringify(["Meadowby: Don't forget your garden."]) && said.length === 1 &&
          errors.length === 0,
        `permission ${permission}, frames held ${framesHeld}, shown ${JSON.stringify(shown)}, log:\n${page.log.join("\n")}`);
    } else {
      await page.evaluate(() => {
        Object.defineProperty(document, "hidden", { value: false });
        document.dispatchEvent(new Event("visibilitychange"));
        window.meadowbyReleaseFrames();
      });
      await page.waitForTimeout(800);
      await page.screenshot({ path: path.join(shots, "web_reminders_refused.png") });
      check("refused, reminders show nothing and the game plays on",
        permission !== "granted" && shown.length === 0 && said.length === 0 &&
          errors.length === 0,
        `permission ${permission}, shown ${JSON.stringify(shown)}, errors ${errors.join("\n")}`);
    }
    await context.close();
  }
}

// --- A browser without storage ---
async function refusedStorage() {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    Object.defineProperty(window, "indexedDB", { get: () => undefined, configurable: true });
  });
  const page = await openPage(context);
  await page.goto(`${base}/meadowby.html`);
  const first = await waitForLine(page, "log", /first frame presented/, 30000);
  const notice = await page.locator("#notice").innerText();
  await page.screenshot({ path: path.join(shots, "web_storage_refused.png") });
  check(
    "without storage the game plays from memory and says so",
    first !== null && /plays from memory/.test(notice),
    `notice "${notice}"; log:\n${page.log.join("\n")}`,
  );
  await context.close();
}

// --- A server that sends the game's code untyped: it cannot compile as it arrives ---
async function untypedCode() {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await page.goto(`${base}/untyped/meadowby.html`);
  const first = await waitForLine(page, "log", /first frame presented/, 30000);
  check("code sent untyped still plays", first !== null, page.log.join("\n"));
  await context.close();
}

// --- The web client in the browser: limits, errors and answers only from Poll ---
async function webClient() {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await page.goto(`${base}/fetch_check.html`);
  const done = await waitForLine(page, "out", /^fetch: done$/, 20000);
  const got = Object.fromEntries(
    page.out.map((l) => /^fetch (\S+) = (\S+) (\d+)/.exec(l)).filter(Boolean)
      .map((m) => [m[1], `${m[2]} ${m[3]}`]),
  );
  const want = {
    small: "Success 200", large: "DataProcessingError 200", missing: "ProtocolError 404",
    slow: "ConnectionError 0", file: "ConnectionError 0", picture: "Success 200",
    not_a_picture: "DataProcessingError 200",
  };
  check(
    "the browser's web client keeps the limits and answers only from Poll",
    done !== null && JSON.stringify(got, Object.keys(want)) === JSON.stringify(want) &&
      !page.out.some((l) => /outside Poll/.test(l)),
    `got ${JSON.stringify(got)}; printed:\n${page.out.join("\n")}`,
  );
  await context.close();
}

// --- Download and first frame against the bare SDL2 page ---
function gzipSize(files) {
  return files.reduce((n, f) => n + zlib.gzipSync(fs.readFileSync(path.join(webDir, f))).length, 0);
}
async function firstFrameMs(url, pattern, list) {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await page.goto(url);
  const line = await waitForLine(page, list, pattern, 30000);
  await context.close();
  return line ? Number(/(\d+) ms/.exec(line)[1]) : NaN;
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
async function measure() {
  const game = gzipSize(["meadowby.wasm", "meadowby.data", "meadowby.js", "meadowby.html"]);
  const bare = gzipSize(["bare_sdl_page.wasm", "bare_sdl_page.js", "bare_sdl_page.html"]);
  const runs = 7;
  const gameMs = [];
  const bareMs = [];
  for (let i = 0; i < runs; i++) {
    gameMs.push(await firstFrameMs(`${base}/meadowby.html`, /first frame presented/, "log"));
    bareMs.push(await firstFrameMs(`${base}/bare_sdl_page.html`, /^bare: first frame/, "out"));
  }
  const mb = (n) => (n / 1048576).toFixed(2) + " MB";
  console.log(`measure download (gzip): game ${mb(game)}, bare page ${mb(bare)}, ratio ` +
              `${(game / bare).toFixed(1)}; budget 8 MB`);
  console.log(`measure first frame (median of ${runs}): game ${median(gameMs)} ms, bare page ` +
              `${median(bareMs)} ms, ratio ${(median(gameMs) / median(bareMs)).toFixed(2)}; budget 1.5`);
}

try {
  await parity();
  await storeParity();
  await reloads();
  await sideScenesByTouch();
  await remindersAsNotifications();
  await refusedStorage();
  await untypedCode();
  await webClient();
  if (!process.env.MEADOWBY_WEB_SKIP_MEASURE) await measure();
} catch (e) {
  check("the browser run finished", false, e.stack);
} finally {
  await browser.close();
  server.close();
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
