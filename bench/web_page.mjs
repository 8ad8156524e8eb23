// The web page's figures, measured in Debian's chromium, headless (run by hand, never by CI):
// the time from the start of the page's load to its first shown frame (median of fresh loads,
// no cache), an offline reload through the service worker, and the processor time the idle
// page takes over five seconds.
//   node bench/web_page.mjs [SITE]   (after bash tools/build-web.sh; SITE: build-web/site)
// puppeteer-core comes from tests/web (npm ci there first).
import {pathToFileURL} from "node:url";
import path from "node:path";
import {serveSite} from "../tests/web/static_site.mjs";

const puppeteer = (await import(pathToFileURL(path.resolve(
  "tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js")).href)).default;
const {server, origin} = await serveSite(process.argv[2] || "build-web/site");
const browser = await puppeteer.launch({executablePath: "/usr/bin/chromium", headless: "new",
                                        args: ["--no-sandbox", "--headless=new", "--disable-gpu",
                                               "--no-first-run"]});
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstFrame(page) {
  await page.waitForFunction(() => Module.quilloFirstFrameAt, {timeout: 20000});
  return page.evaluate(() => Module.quilloFirstFrameAt);
}

const loads = [];
for (let i = 0; i < 11; i++) {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport({width: 500, height: 700});
  await page.goto(origin);
  loads.push(await firstFrame(page));
}
console.log(`load to first frame: median ${median(loads).toFixed(1)} ms ` +
            `(${Math.min(...loads).toFixed(1)}-${Math.max(...loads).toFixed(1)}, ${loads.length} fresh loads)`);

const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport({width: 500, height: 700});
await page.goto(origin);
await firstFrame(page);
await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                           navigator.serviceWorker.ready.then(() => true), {timeout: 20000});
await page.reload();
await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
await page.setOfflineMode(true);
const offline = [];
for (let i = 0; i < 5; i++) {
  await page.reload();
  offline.push(await firstFrame(page));
}
console.log(`offline reload to first frame: median ${median(offline).toFixed(1)} ms`);
await page.setOfflineMode(false);

const session = await page.createCDPSession();
await session.send("Performance.enable");
await new Promise((resolve) => setTimeout(resolve, 1000));
const taskTime = async () => (await session.send("Performance.getMetrics")).metrics
  .find((m) => m.name === "TaskDuration").value;
const before = await taskTime();
await new Promise((resolve) => setTimeout(resolve, 5000));
const idle = (await taskTime()) - before;
console.log(`idle page: ${(idle * 1000).toFixed(1)} ms of processor time in 5 s ` +
            `(${(idle / 5 * 100).toFixed(2)} %)`);
await browser.close();
server.close();
