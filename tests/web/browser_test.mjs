// The web build in a browser: Debian's chromium, headless, driven by puppeteer-core, against the
// site served by this script on 127.0.0.1. Usage:
//   node browser_test.mjs SITE_FOLDER TYPED_SCREENSHOT TAPPED_SCREENSHOT RATES_DOCUMENT
// The screenshots are the headless program's pictures of 12+3x4 at scale 2 on a fresh data
// folder, typed and tapped; RATES_DOCUMENT the central bank's daily document the site's origin
// serves. Prints one
// line per check and "N passed, N failed" at the end; exits 1 when a check failed. The
// screenshots it takes (a phone, the offline page, a refused download, the help tab) go to the
// folder of QUILLO_WEB_SHOT (the phone's picture; default /tmp/quillo-web-phone.png).
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import {serveSite} from "./static_site.mjs";

const [siteArgument, typedShot, tappedShot, ratesDocument] = process.argv.slice(2);
// The site, and the central bank's document where the page's Download rates looks for it.
const {server, origin} = await serveSite(siteArgument,
                                         {"/rates/eurofxref-daily.xml": path.resolve(ratesDocument)});

let passed = 0, failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++; else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${ok || !detail ? "" : ": " + detail}`);
}

const phoneShot = process.env.QUILLO_WEB_SHOT || "/tmp/quillo-web-phone.png";
const shotPath = (name) => path.join(path.dirname(phoneShot), `quillo-web-${name}.png`);

// The pop-up blocker stays on, as in a user's browser: a new tab needs the user's gesture.
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium", headless: "new",
  args: ["--no-sandbox", "--headless=new", "--disable-gpu", "--no-first-run"],
  ignoreDefaultArgs: ["--disable-popup-blocking"],
});
// Everything is bounded: a hung page fails the run instead of holding it.
const deadline = setTimeout(() => { console.log("FAIL the test ran out of time"); process.exit(1); },
                            120000);

// Waits until the page's program is idle (waiting for an event) with `wanted` drawn.
async function settle(page) {
  await page.waitForFunction(() => Module.quilloContext && Module.quilloWake !== null,
                             {timeout: 20000});
  await new Promise((resolve) => setTimeout(resolve, 150));
}

// The canvas compared with a PNG, pixel by pixel, in the page: the first pixel that differs.
async function canvasDiffers(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.getElementById("screen");
    if (canvas.width !== image.width || canvas.height !== image.height)
      return `size ${canvas.width}x${canvas.height}, expected ${image.width}x${image.height}`;
    const other = new OffscreenCanvas(image.width, image.height).getContext("2d");
    other.drawImage(image, 0, 0);
    const want = other.getImageData(0, 0, image.width, image.height).data;
    const have = canvas.getContext("2d").getImageData(0, 0, image.width, image.height).data;
    let count = 0, most = 0, first = "", box = [1e9, 1e9, -1, -1];
    for (let i = 0; i < want.length; i += 4) {
      const d = Math.max(Math.abs(want[i] - have[i]), Math.abs(want[i + 1] - have[i + 1]),
                         Math.abs(want[i + 2] - have[i + 2]));
      if (d === 0) continue;
      count++;
      most = Math.max(most, d);
      const px = (i / 4) % image.width, py = Math.floor(i / 4 / image.width);
      box = [Math.min(box[0], px), Math.min(box[1], py), Math.max(box[2], px), Math.max(box[3], py)];
      if (!first) {
        const x = (i / 4) % image.width, y = Math.floor(i / 4 / image.width);
        first = `pixel ${x},${y} is ${have.slice(i, i + 3)}, expected ${want.slice(i, i + 3)}`;
      }
    }
    // The page's faces are subsets of the system's: FreeType's light hinting, which looks at
    // what a face covers, may shade a few edge pixels of a glyph a few levels apart.
    if (count <= 100 && most <= 8) return "";
    return `${count} pixels differ, by up to ${most}, within ${box}; the first: ${first}`;
  }, readFileSync(png).toString("base64"));
}

// Taps the key whose centre is at device pixel (x, y).
async function tap(page, x, y) {
  const box = await (await page.$("#screen")).boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * box.width / 240, box.y + (y + 0.5) * box.height / 320);
}
const keys = {"1": [60, 238], "2": [99, 238], "3": [138, 238], "4": [60, 201], "+": [177, 164],
              "x": [216, 164], "=": [138, 275], "C": [177, 127]};

async function readData(page, name) {
  return page.evaluate((file) => {
    try { return FS.readFile("/data/" + file, {encoding: "utf8"}); } catch (e) { return null; }
  }, name);
}

// A fresh browser profile's page at 500 x 700 (the screen at scale 2) of the site at `at`,
// showing the first-start box (no rates yet). `before`, a function and its argument, runs in
// the page before the page's own scripts.
async function freshPage(errors, at = origin, before = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on("pageerror", (error) => errors.push(error.message));
  if (before) await page.evaluateOnNewDocument(...before);
  await page.setViewport({width: 500, height: 700, deviceScaleFactor: 1});
  await page.goto(at, {waitUntil: "load"});
  await settle(page);
  return page;
}

// The text of the box the page shows, if any.
const boxOf = (page) => page.evaluate(() => {
  const box = document.querySelector("#accessible [role=alertdialog]");
  return box ? box.textContent : null;
});
async function awaitBox(page) {
  await page.waitForFunction(() => document.querySelector("#accessible [role=alertdialog]"),
                             {timeout: 10000});
  await settle(page);
  return String(await boxOf(page));
}
const heardOf = (page) => page.evaluate(() =>
  [...document.querySelectorAll("#accessible [aria-live]")].map((e) => e.textContent).join(" | "));

async function pressKeys(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await settle(page);
  }
}

try {
  const errors = [];
  let page = await freshPage(errors);
  check("the page's title is the program's", (await page.title()) === "Quillo",
        await page.title());
  await page.keyboard.press("Enter");
  await settle(page);
  await page.keyboard.type("12+3x4");
  await settle(page);
  check("12+3x4 by keys draws what the headless program draws",
        (await canvasDiffers(page, typedShot)) === "", await canvasDiffers(page, typedShot));

  // The page goes away (as when the tab is closed): the settings are kept.
  const context = page.browserContext();
  await page.goto("about:blank");
  page = await context.newPage();
  await page.setViewport({width: 500, height: 700, deviceScaleFactor: 1});
  await page.goto(origin, {waitUntil: "load"});
  await settle(page);
  const settings = await readData(page, "Quillo.txt");
  check("the settings are kept when the tab goes", /display=24\b/.test(String(settings)),
        String(settings).slice(0, 80));

  page = await freshPage(errors);
  const context2 = page.browserContext();
  await page.keyboard.press("Enter");
  await settle(page);
  for (const key of ["1", "2", "+", "3", "x", "4"]) await tap(page, ...keys[key]);
  await settle(page);
  check("12+3x4 by taps draws what the headless program draws",
        (await canvasDiffers(page, tappedShot)) === "", await canvasDiffers(page, tappedShot));

  // A screen reader's view: the accessible layer over the canvas names the 30 keys, and a press
  // through it is a press of the key.
  const snapshot = await page.accessibility.snapshot();
  const buttons = [];
  const walk = (node) => {
    if (node.role === "button") buttons.push(node.name);
    (node.children || []).forEach(walk);
  };
  walk(snapshot);
  const keyNames = ["seven", "plus", "eight", "equals", "square root", "memory recall"];
  check("the accessible layer names the 30 keys",
        buttons.length >= 30 && keyNames.every((name) => buttons.includes(name)),
        buttons.join(", "));
  await page.keyboard.press("Escape");
  for (const name of ["clear", "seven", "plus", "eight", "equals"]) {
    await page.evaluate((label) =>
      document.querySelector(`#accessible button[aria-label="${label}"]`).click(), name);
    await settle(page);
  }
  const heard = await page.evaluate(() =>
    [...document.querySelectorAll("#accessible [aria-live]")].map((e) => e.textContent));
  check("7+8= pressed through the accessible layer is heard as 15",
        heard.some((text) => /\b15\b/.test(text)), heard.join(" | "));

  // Copy and paste through the system clipboard.
  await context2.overridePermissions(origin, ["clipboard-read", "clipboard-write",
                                              "clipboard-sanitized-write"]);
  await page.keyboard.down("Control");
  await page.keyboard.press("c");
  await page.keyboard.up("Control");
  await settle(page);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check("Ctrl+C puts the result on the system clipboard", /^15(\.00)?$/.test(copied), copied);
  await page.evaluate(() => navigator.clipboard.writeText("6x7"));
  for (const key of ["Escape"]) await page.keyboard.press(key);
  await page.keyboard.down("Control");
  await page.keyboard.press("v");
  await page.keyboard.up("Control");
  await settle(page);
  const pasted = await page.evaluate(() =>
    [...document.querySelectorAll("#accessible [aria-live]")].map((e) => e.textContent));
  check("Ctrl+V types what the system clipboard holds", pasted.some((t) => /6x7/.test(t)),
        pasted.join(" | "));

  // Download rates from the page's own origin, by keys: F10, Right to Menu, D, Enter.
  for (const key of ["F10", "ArrowRight", "d", "Enter"]) {
    await page.keyboard.press(key);
    await settle(page);
  }
  const rates = await readData(page, "Currencies.txt");
  check("Download rates writes the rates from the page's origin",
        rates !== null && rates.includes("USD"), String(rates).slice(0, 80));

  // Import rates file through the browser's picker (Menu by keys: F10, Right, I, Enter): the
  // chosen file's rates are in use, a refused file is said and changes nothing, a cancelled
  // picker does nothing; no box names a path inside the page.
  const picks = mkdtempSync(path.join(tmpdir(), "quillo-web-picks-"));
  writeFileSync(path.join(picks, "mine.txt"), "; my rates\n2024-06-03\nAUD 2\nEUR 1\n");
  writeFileSync(path.join(picks, "notes.txt"), "shopping list\nmilk\n");
  const boxText = () => page.evaluate(() => {
    const box = document.querySelector("#accessible [role=alertdialog]");
    return box ? box.textContent : null;
  });
  async function importRates(file) {
    const chooser = page.waitForFileChooser({timeout: 10000});
    for (const key of ["F10", "ArrowRight", "i", "Enter"]) {
      await page.keyboard.press(key);
      await settle(page);
    }
    if (file) await (await chooser).accept([path.join(picks, file)]);
    else await (await chooser).cancel();
    if (file) {
      await page.waitForFunction(() => document.querySelector("#accessible [role=alertdialog]"),
                                 {timeout: 10000});
    }
    await settle(page);
    const text = await boxText();
    await page.keyboard.press("Enter");
    await settle(page);
    return String(text);
  }
  if ((await boxText()) !== null) {  // the download's report
    await page.keyboard.press("Enter");
    await settle(page);
  }
  const imported = await importRates("mine.txt");
  check("Import rates file reports the chosen file's rates",
        /2 rates of 2024-06-03 imported from\s*mine\.txt/.test(imported), imported);
  check("the report names the browser's storage, not a path in the page",
        imported.includes("this browser's storage for this site") && !imported.includes("/data"),
        imported);
  const mine = await readData(page, "Currencies.txt");
  for (const key of ["F10", "End", "Enter", "Escape", "3"]) {
    await page.keyboard.press(key);
    await settle(page);
  }
  const rows = await page.evaluate(() =>
    [...document.querySelectorAll("#accessible div")].filter((e) => !e.children.length)
      .map((e) => e.textContent));
  // The rows show AUD and EUR, the currencies the download left chosen: 3 AUD at 2 per euro.
  check("the rows convert with the imported rates", rows.some((t) => /^1\.50$/.test(t)) &&
        rows.some((t) => /2024-06-03/.test(t)), rows.join(" | "));
  const refused = await importRates("notes.txt");
  check("a refused file says why and leaves the rates",
        refused.includes("the rates in notes.txt are not usable") && !refused.includes("/data") &&
        (await readData(page, "Currencies.txt")) === mine, refused);
  await importRates(null);
  check("a cancelled picker changes nothing",
        (await boxText()) === null && (await readData(page, "Currencies.txt")) === mine);
  rmSync(picks, {recursive: true, force: true});
  check("no page errors", errors.length === 0, errors.join("; "));

  // A phone: 360 x 740 CSS pixels at ratio 3 fills its width with a crisp screen.
  const phone = await (await browser.createBrowserContext()).newPage();
  await phone.setViewport({width: 360, height: 740, deviceScaleFactor: 3, isMobile: true,
                           hasTouch: true});
  await phone.goto(origin, {waitUntil: "load"});
  await settle(phone);
  const shown = await phone.evaluate(() => {
    const canvas = document.getElementById("screen");
    const box = canvas.getBoundingClientRect();
    return {width: canvas.width, cssWidth: box.width, ratio: window.devicePixelRatio};
  });
  check("a phone's width is filled", shown.cssWidth >= 300 && shown.cssWidth <= 360,
        JSON.stringify(shown));
  check("the phone's screen is drawn at its pixel ratio",
        Math.abs(shown.width - shown.cssWidth * shown.ratio) < 1, JSON.stringify(shown));
  await phone.screenshot({path: phoneShot});

  await checkOfflineReload();
  await checkCrossOriginDownload();
  await checkHelp();
  check("no page errors in the later pages", errors.length === 0,
        errors.join("; "));

  // An offline reload: the page loaded once and its service worker in place, then the site's
  // server gone, so that only the service worker's copy can answer: the page starts, draws and
  // computes as before.
  async function checkOfflineReload() {
    const own = await serveSite(siteArgument);
    const page = await freshPage(errors, own.origin);
    await page.keyboard.press("Enter");
    await settle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);  // installed: its cache is full
    const closed = new Promise((resolve) => own.server.close(resolve));
    own.server.closeAllConnections();
    await closed;
    const gone = await fetch(own.origin).then(() => false, () => true);
    await page.reload({waitUntil: "load"});
    await settle(page);
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    check("with the site's server gone, the reload is the service worker's copy",
          gone && controlled, `server gone: ${gone}, controlled: ${controlled}`);
    if ((await boxOf(page)) !== null) await pressKeys(page, ["Enter"]);
    await page.keyboard.type("12+3x4");
    await settle(page);
    const differs = await canvasDiffers(page, typedShot);
    check("offline, 12+3x4 by keys draws what the headless program draws", differs === "",
          differs);
    await page.screenshot({path: shotPath("offline")});
    await page.browserContext().close();
  }

  // A download from another origin whose server sends no CORS header: the browser reaches it
  // and does not let the page read the answer; the box says so and the rates stay. Beside it
  // an address where no server answers, which the box tells apart. No address of the page (a
  // query, a setting) names the rates' address: quillo_page.js passes it in the program's
  // arguments, and the test replaces those as the page hands them to the program.
  async function checkCrossOriginDownload() {
    let asked = 0;
    const other = createServer((request, response) => {
      asked++;
      response.writeHead(200, {"Content-Type": "text/xml"});
      response.end(readFileSync(ratesDocument));
    });
    await new Promise((resolve) => other.listen(0, "127.0.0.1", resolve));
    const nobody = createServer();
    await new Promise((resolve) => nobody.listen(0, "127.0.0.1", resolve));
    const nobodyPort = nobody.address().port;
    await new Promise((resolve) => nobody.close(resolve));
    const ratesAt = (url) => {
      let module;
      Object.defineProperty(window, "Module", {
        configurable: true, get: () => module,
        set: (value) => { value.arguments = ["--rates-url", url]; module = value; },
      });
    };
    const cases = [
      {name: "a cross-origin download without CORS is refused by the other site's policy",
       port: other.address().port, said: "blocked by the other site's policy", shot: true},
      {name: "a download where no server answers says it could not reach it", port: nobodyPort,
       said: "could not reach it: offline, or no server answers there"},
    ];
    for (const test of cases) {
      const address = `http://127.0.0.1:${test.port}/rates/eurofxref-daily.xml`;
      const page = await freshPage(errors, origin, [ratesAt, address]);
      await pressKeys(page, ["Enter"]);
      const before = await readData(page, "Currencies.txt");
      asked = 0;
      await pressKeys(page, ["F10", "ArrowRight", "d", "Enter"]);
      const said = await awaitBox(page);
      if (test.shot) await page.screenshot({path: shotPath("refused-download")});
      await pressKeys(page, ["Enter"]);
      const kept = (await readData(page, "Currencies.txt")) === before;
      check(test.name, said.includes(address) && said.includes(test.said) && kept &&
            (test.port !== other.address().port || asked > 0),
            `${asked} requests, rates kept: ${kept}; the box: ${said}`);
      await page.browserContext().close();
    }
    other.close();
  }

  // Help, by F1 and by the menu, opens the help page beside the page in a new tab at its
  // anchor, and the program goes on. A tab the pop-up blocker refuses gives a box with the help
  // page's address: a help key the user did not press (a script's event once the user's last
  // gesture has lapsed, so nothing allows a new tab). puppeteer's own calls into the page count
  // as gestures; these go through the protocol without one.
  async function checkHelp() {
    const page = await freshPage(errors);
    await pressKeys(page, ["Enter"]);
    const session = await page.createCDPSession();
    const inPage = async (expression) => (await session.send("Runtime.evaluate",
      {expression, returnByValue: true, userGesture: false})).result.value;
    const boxShown = `document.querySelector("#accessible [role=alertdialog]") !== null`;
    for (let i = 0; i < 100 && await inPage("navigator.userActivation.isActive"); i++)
      await new Promise((resolve) => setTimeout(resolve, 100));
    const helpPage = new URL("Quillo.htm", origin).href;
    const helpTabs = () => browser.targets().filter((t) => t.url().startsWith(helpPage)).length;
    await inPage(`window.dispatchEvent(new KeyboardEvent("keydown", {key: "F1"}))`);
    for (let i = 0; i < 100 && !(await inPage(boxShown)); i++)
      await new Promise((resolve) => setTimeout(resolve, 100));
    const said = await awaitBox(page);
    await page.screenshot({path: shotPath("help-refused")});
    check("a refused help tab gives the help page's address in a box",
          said.includes("The help page is:") && said.includes(helpPage) && helpTabs() === 0, said);
    await pressKeys(page, ["Enter"]);

    const helpAddress = new URL("Quillo.htm#Main_Contents", origin).href;
    const opensHelp = async (name, open) => {
      const opened = browser.waitForTarget((t) => t.url() === helpAddress, {timeout: 10000})
        .catch(() => null);
      await open();
      const target = await opened;
      const tab = target && await target.page();
      const anchored = tab !== null && await tab.waitForFunction(() =>
        document.readyState === "complete" && document.getElementById("Main_Contents") !== null,
      {timeout: 10000}).then(() => true, () => false);
      if (anchored && name === "F1") await tab.screenshot({path: shotPath("help")});
      if (tab) await tab.close();
      await page.bringToFront();
      await settle(page);
      check(`${name} opens the help page in a new tab`, anchored,
            target ? target.url() : "no tab opened");
    };
    await opensHelp("F1", () => page.keyboard.press("F1"));
    await opensHelp("Menu > Help", () => pressKeys(page, ["F10", "ArrowRight", "End", "ArrowUp",
                                                         "Enter"]));
    await page.keyboard.type("6x7=");
    await settle(page);
    const heard = await heardOf(page);
    check("the program goes on after Help", /\b42\b/.test(heard) && (await boxOf(page)) === null,
          heard);
    await page.browserContext().close();
  }
} catch (failure) {
  check("the browser test ran to its end", false, String(failure).split("\n")[0]);
} finally {
  clearTimeout(deadline);
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
