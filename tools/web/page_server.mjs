// The browser tools' page server and browser: a build folder served on 127.0.0.1 on a free
// port, and Debian's chromium driven by playwright-core from .cache/web-node.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { createRequire } from "node:module";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
export const PHONE = { viewport: { width: 393, height: 851 }, isMobile: true, hasTouch: true };
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// Serves the files of `webDir` by name; `answers` maps other paths to handlers (req, res).
// Anything else is a 404. Resolves to { base, close }.
export async function servePage(webDir, answers = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    const answer = answers[url.pathname];
    if (answer) {
      answer(res);
      return;
    }
    const name = path.basename(url.pathname);
    const file = path.join(webDir, name);
    if (!name || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(name)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { base: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

export function launchChromium(args = []) {
  const require = createRequire(path.join(root, ".cache/web-node/"));
  const { chromium } = require("playwright-core");
  return chromium.launch({ executablePath: "/usr/bin/chromium", args });
}
