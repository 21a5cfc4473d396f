// Where a page's first frame goes: chromium's trace of the page from its start to the game's
// first frame, split into the main-thread tasks that ran the game's code, each with how much of
// it went to compiling WebAssembly functions the first time they ran (V8 compiles them lazily).
//   node tools/web/start_trace.mjs WEB_BUILD_DIR [PAGE] [--names WASM] [--top N]
// PAGE defaults to meadowby.html. With --names (a build linked with emcc --profiling-funcs, same
// code) each task also lists its largest compiled functions and the code compiled by library.
import fs from "node:fs";

import { PHONE, launchChromium, servePage } from "./page_server.mjs";

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at < 0 ? undefined : args.splice(at, 2)[1];
};
const namesFile = option("--names");
const top = Number(option("--top") || 12);
const [webDir, pageName = "meadowby.html"] = args;
if (!webDir) {
  console.error("usage: node tools/web/start_trace.mjs WEB_BUILD_DIR [PAGE] [--names WASM] [--top N]");
  process.exit(2);
}

// --- Function names from a wasm's name section ---
function wasmNames(file) {
  const bytes = fs.readFileSync(file);
  let at = 8;
  const leb = () => {
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const names = new Map();
  while (at < bytes.length) {
    const id = bytes[at++];
    const end = leb() + at;
    if (id === 0) {
      const length = leb();
      if (bytes.toString("utf8", at, at + length) === "name") {
        at += length;
        while (at < end) {
          const sub = bytes[at++];
          const subEnd = leb() + at;
          if (sub === 1) {
            for (let n = leb(); n > 0; n--) {
              const index = leb();
              const size = leb();
              names.set(index, bytes.toString("utf8", at, at + size));
              at += size;
            }
          }
          at = subEnd;
        }
      }
    }
    at = end;
  }
  return names;
}
const LIBRARIES = [
  ["sqlite", /sqlite|^vdbe|^btree|^pager|^unix|^yy|^where|^expr|^select|^resolve|^walk|^pcache/],
  ["freetype", /^FT_|^ft_|^tt_|^sfnt|^TT_|^cff|^ps_|^af_|^Load_Glyph|^gray_|^otv|^FTC/],
  ["sdl", /^SDL_|^GLES2_|^GL_|^_emscripten_gl|^Emscripten_|^TTF_|^Blit/],
  ["fmt", /fmt::/],
  ["json", /nlohmann/],
  ["game", /mb::/],
  ["c++ library", /std::__2|^operator|^std::/],
  ["c library", /^[a-z_0-9]+$/],
];
const libraryOf = (name) => (LIBRARIES.find(([, re]) => re.test(name)) || ["other"])[0];

// --- The trace ---
const server = await servePage(webDir);
const browser = await launchChromium();
const context = await browser.newContext(PHONE);
const page = await context.newPage();
const lines = [];
page.on("console", (m) => lines.push(m.text()));
const cdp = await context.newCDPSession(page);
const events = [];
cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
const complete = new Promise((done) => cdp.on("Tracing.tracingComplete", done));
await cdp.send("Tracing.start", {
  traceConfig: {
    includedCategories: ["toplevel", "v8.wasm", "disabled-by-default-v8.wasm.detailed",
                         "devtools.timeline"],
  },
  transferMode: "ReportEvents",
});
await page.goto(`${server.base}/${pageName}`);
const FIRST = /first frame presented/;
const end = Date.now() + 30000;
while (!lines.some((l) => FIRST.test(l)) && Date.now() < end) await page.waitForTimeout(20);
await cdp.send("Tracing.end");
await complete;
await browser.close();
server.close();

const compiles = events.filter((e) => e.name === "wasm.CompileBaseline" && e.ph === "X");
if (compiles.length === 0) {
  console.log("no WebAssembly function was compiled lazily; printed:\n" + lines.join("\n"));
  process.exit(1);
}
const mainThread = compiles[0].tid;
const onMain = events.filter((e) => e.tid === mainThread && e.ph === "X" && e.ts > 0);
const start = Math.min(...onMain.map((e) => e.ts));
const ms = (us) => (us / 1000).toFixed(1);
const names = namesFile ? wasmNames(namesFile) : null;
const instantiated = onMain.find((e) => e.name === "wasm.InstanceBuilder.Build");
if (instantiated) console.log(`code instantiated ${ms(instantiated.ts - start)} ms after the page's first task`);
// The tasks the compiles ran in: the outermost main-thread task around each.
const TASKS = new Set(["ThreadControllerImpl::RunTask", "RunTask", "FireAnimationFrame",
                       "FunctionCall", "v8.callFunction"]);
const tasks = onMain.filter((e) => TASKS.has(e.name));
const taskOf = (c) => tasks.filter((t) => t.ts <= c.ts && t.ts + t.dur >= c.ts + c.dur)
  .reduce((outer, t) => (!outer || t.dur > outer.dur ? t : outer), undefined);
const byTask = new Map();
for (const c of compiles) {
  const task = taskOf(c);
  if (!byTask.has(task)) byTask.set(task, []);
  byTask.get(task).push(c);
}
for (const [task, list] of [...byTask].sort((a, b) => (a[0]?.ts ?? 0) - (b[0]?.ts ?? 0))) {
  const bytes = list.reduce((n, c) => n + c.args.bodySize, 0);
  const compiling = list.reduce((n, c) => n + c.dur, 0);
  if (bytes < 20000) continue;  // the small ones after the first frame
  const inside = (name) => onMain.some((e) => e.name === name && task && e.ts >= task.ts &&
                                              e.ts < task.ts + task.dur);
  const kind = inside("FireAnimationFrame") ? "an animation frame" : "a task";
  const when = task ? `${kind} at ${ms(task.ts - start)} ms, ${ms(task.dur)} ms long` : "outside any task";
  console.log(`${when}: ${ms(compiling)} ms compiling ${list.length} functions ` +
              `(${(bytes / 1024).toFixed(0)} KB)`);
  if (!names) continue;
  const libraries = {};
  for (const c of list) {
    const library = libraryOf(names.get(c.args.funcIndex) || "?");
    libraries[library] = (libraries[library] || 0) + c.args.bodySize;
  }
  console.log("  by library (KB): " + Object.entries(libraries).sort((a, b) => b[1] - a[1])
    .map(([k, v]) => `${k} ${(v / 1024).toFixed(0)}`).join(", "));
  for (const c of [...list].sort((a, b) => b.args.bodySize - a.args.bodySize).slice(0, top)) {
    const name = (names.get(c.args.funcIndex) || "?").replace(/std::__2::/g, "");
    console.log(`  ${String(c.args.bodySize).padStart(7)} B  ${name.slice(0, 110)}`);
  }
}
console.log(lines.find((l) => FIRST.test(l)) || "no first frame within 30 s");
