// Drives Debian's Chromium through CASEWEB's page: run by web_browser.sh, which starts the server
// with two users (anna and bob, each at a desk of their own) and a grace period of 3 seconds.
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const require = createRequire(process.env.CASEWEB_NODE_MODULES + "/");
const { chromium } = require("playwright-core");

const url = process.env.CASEWEB_URL;
const anna = process.env.ANNA_DESK;
const bob = process.env.BOB_DESK;
const GRACE_MS = 3000;

function check(what, ok, detail = "") {
  if (!ok) throw new Error(`${what}${detail ? ": " + detail : ""}`);
}

// The screen as xterm.js holds it: 25 rows of 80 characters.
async function screen(page) {
  return page.evaluate(() => {
    const b = window.casewebTerminal.buffer.active;
    const rows = [];
    for (let y = 0; y < 25; y++) rows.push(b.getLine(b.viewportY + y).translateToString(false));
    return rows;
  });
}

async function waitFor(page, text, row, timeout = 10000) {
  const until = Date.now() + timeout;
  let rows = [];
  while (Date.now() < until) {
    rows = await screen(page).catch(() => []);
    if (rows.length && (row ? rows[row - 1].includes(text) : rows.some((r) => r.includes(text)))) {
      return rows;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`"${text}" not on ${row ? "row " + row : "the screen"}:\n${rows.join("\n")}`);
}

function fieldBytes(file, offset, length = 10) {
  const data = fs.readFileSync(file);
  return data.subarray(offset, offset + length).toString("latin1");
}

async function waitForFile(file, timeout = 10000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (fs.existsSync(file)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${file} did not appear`);
}

async function waitForField(file, offset, expected, timeout = 10000) {
  const until = Date.now() + timeout;
  let got = "";
  while (Date.now() < until) {
    got = fs.existsSync(file) ? fieldBytes(file, offset) : "(no file)";
    if (got === expected) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${file} at ${offset}: [${got}], not [${expected}]`);
}

// Enter on the launcher's WAGEPLAN line; a case without data files asks first.
async function startWageplan(page) {
  await page.keyboard.press("Enter");
  const until = Date.now() + 10000;
  while (Date.now() < until) {
    const rows = await screen(page);
    if (rows[2].includes("PAGE 01 OF 04")) return;
    if (rows.some((r) => r.includes("Start a new case") && r.includes("Y/N"))) {
      await page.keyboard.press("y");
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error("WAGEPLAN did not start:\n" + (await screen(page)).join("\n"));
}

async function login(browser, user, password) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(url);
  await page.fill("#user", user);
  await page.fill("#password", password);
  await Promise.all([page.waitForURL(/\/(\?failed|\?locked)?$/), page.click("button[type=submit]")]);
  return { context, page };
}

// An upgrade to /session as a page of `origin` would ask for it: the status the server answers.
function upgradeStatus(cookie, origin) {
  const u = new URL(url);
  return new Promise((resolve, reject) => {
    const headers = {
      Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
      "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==", Cookie: cookie,
    };
    if (origin) headers.Origin = origin;
    const req = http.request({ host: u.hostname, port: u.port, path: "/session", headers });
    req.on("upgrade", (res, socket) => { socket.destroy(); resolve(res.statusCode); });
    req.on("response", (res) => { res.resume(); resolve(res.statusCode); });
    req.on("error", reject);
    req.end();
  });
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM, headless: true,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
try {
  const annaData = path.join(anna, "CASES", "SAMPLE.I13");

  // A wrong password: the login page again with its message, and no session.
  {
    const { context, page } = await login(browser, "anna", "wrong-pass");
    check("wrong password: back at the login", page.url().endsWith("/?failed"), page.url());
    check("wrong password: message", (await page.textContent("#message")).includes("Wrong"));
    const cookies = await context.cookies();
    check("wrong password: no session cookie", !cookies.some((c) => c.name === "caseweb_session"));
    await context.close();
  }

  // Another site's page may not open the terminal, even with a good cookie.
  {
    const { context } = await login(browser, "anna", "anna-pass");
    const cookie = (await context.cookies()).find((c) => c.name === "caseweb_session");
    check("session cookie", cookie && cookie.httpOnly && cookie.sameSite === "Strict");
    const own = new URL(url).origin;
    check("another origin gets 403", (await upgradeStatus(`caseweb_session=${cookie.value}`,
                                                          "http://evil.example")) === 403);
    check("no origin gets 403", (await upgradeStatus(`caseweb_session=${cookie.value}`, "")) === 403);
    check("a forged cookie gets 403", (await upgradeStatus("caseweb_session=" + "0".repeat(64),
                                                           own)) === 403);
    await context.close();
  }

  // Log in: the launcher, then WAGEPLAN; amounts, Page Down, help, the key bar, Esc saves.
  let first = await login(browser, "anna", "anna-pass");
  let page = first.page;
  await waitFor(page, "CASE AND FORM SELECTION");
  await startWageplan(page);
  check("the page's title names the form and the case",
        (await page.title()).startsWith("WAGEPLAN - C:\\CASES\\SAMPLE"), await page.title());
  await page.keyboard.type("250");
  await page.keyboard.press("Enter");
  await waitFor(page, "250", 24);
  await page.keyboard.press("PageDown");
  await waitFor(page, "PAGE 02 OF 04", 3);
  await page.keyboard.press("F1");
  await waitFor(page, "GENERAL  INFORMATION");
  await page.keyboard.press("Escape");
  await waitFor(page, "PAGE 02 OF 04", 3);
  // Auto insurance, the first field of page 2: "12", the key bar's Ctrl+Page Down ends the
  // edit, so the 3 after it starts the value again.
  await page.keyboard.type("12");
  await waitFor(page, "12", 6);
  await page.click("#keybar [data-keys=ctrlpagedown]");
  await page.keyboard.type("3");
  let rows = await waitFor(page, "         3", 6);
  check("Ctrl+Page Down ended the edit", rows[5].substring(37, 47) === "         3", rows[5]);
  fs.mkdirSync(process.env.ARTIFACTS, { recursive: true });
  await page.screenshot({ path: path.join(process.env.ARTIFACTS, "web_form.png") });
  await page.keyboard.press("Escape");
  await waitFor(page, "CASE AND FORM SELECTION");
  await waitForField(annaData, 0, "       250");
  check("auto insurance saved", fieldBytes(annaData, 170) === "         3", fieldBytes(annaData, 170));

  // The page closed mid-form and a new login: the same screen, the typing still there.
  await startWageplan(page);
  await page.keyboard.type("777");
  const before = await waitFor(page, "       777", 6);
  await first.context.close();
  first = await login(browser, "anna", "anna-pass");
  page = first.page;
  const after = await waitFor(page, "       777", 6);
  check("the same screen after coming back", JSON.stringify(after) === JSON.stringify(before),
        "\n" + before.join("\n") + "\n---\n" + after.join("\n"));
  // A second tab takes the program over; the first says so.
  const second = await first.context.newPage();
  await second.goto(url);
  await waitFor(second, "       777", 6);
  await page.waitForSelector("#notice:not([hidden])");
  check("the first tab says it was taken over",
        (await page.textContent("#notice-text")).includes("taken over"));
  await second.keyboard.press("Escape");
  await waitFor(second, "CASE AND FORM SELECTION");
  await waitForField(annaData, 0, "       777");

  // Past the grace period the program gets a hang-up and keeps the typing beside the data file.
  await startWageplan(second);
  await second.keyboard.type("555");
  await waitFor(second, "       555", 6);
  await first.context.close();
  await new Promise((r) => setTimeout(r, GRACE_MS));
  await waitForFile(annaData + ".unsaved");
  check("the kept typing", fieldBytes(annaData + ".unsaved", 0) === "       555");
  check("the data file untouched", fieldBytes(annaData, 0) === "       777");

  // Bob at his own desk, while anna's new program runs at hers.
  const annaAgain = await login(browser, "anna", "anna-pass");
  await waitFor(annaAgain.page, "CASE AND FORM SELECTION");
  const bobs = await login(browser, "bob", "bob-pass");
  await waitFor(bobs.page, "CASE AND FORM SELECTION");
  await startWageplan(bobs.page);
  await bobs.page.keyboard.type("123");
  await bobs.page.keyboard.press("Escape");
  await waitFor(bobs.page, "CASE AND FORM SELECTION");
  await waitForField(path.join(bob, "CASES", "SAMPLE.I13"), 0, "       123");
  check("anna's case is hers", fieldBytes(annaData, 0) === "       777");
  rows = await screen(annaAgain.page);
  check("anna's screen shows none of bob's keys", !rows.join("").includes("123"));
  console.log("web_browser: every check passed");
} finally {
  await browser.close();
}
