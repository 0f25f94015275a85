// The game's web build in headless Chromium (SwiftShader's WebGL): the title shows, the first
// touch starts the sound, touch, mouse and Escape reach the game, a rescue journey plays to its end
// in the page, a photo is offered as a download and the saved game survives a reload. QZ_WEB_SITE
// names the built page's folder; the journeys' reports are written to QZ_WEB_REPORTS.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {createServer} from 'node:http';
import {readFile, readdir, mkdir, mkdtemp, rm, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join, extname, normalize} from 'node:path';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';

const site = process.env.QZ_WEB_SITE;
const reports = process.env.QZ_WEB_REPORTS || tmpdir();
const require = createRequire(process.env.QZ_WEB_NODE_MODULES + '/');
const puppeteer = require('puppeteer-core');
// A small frame keeps SwiftShader cheap; journeys aim in design points, so they play the same.
const viewport = {width: 640, height: 480};

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
               '.data': 'application/octet-stream'};
let server, origin, browser, profile;

function serve() {
  server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(site, path.endsWith('/') ? path + 'index.html' : path));
      response.writeHead(200, {'content-type': types[extname(path) || '.html'] || 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}`)));
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {encoding: 'utf8'}).trim();
}

before(async () => {
  origin = await serve();
  profile = await mkdtemp(join(tmpdir(), 'qz-chromium-'));
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
  browser = await puppeteer.launch({executablePath: chromium(), headless: true, userDataDir: profile, args,
                                    defaultViewport: viewport});
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) await rm(profile, {recursive: true, force: true});
});

// A page whose console errors and uncaught exceptions are kept.
async function open(query = '') {
  const page = await browser.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error' && !/favicon/.test(message.text()) && !/Failed to load resource/.test(message.text()))
      page.problems.push(message.text());
  });
  // The time between animation frames, as the player sees it (the report times only the step).
  await page.evaluateOnNewDocument(() => {
    window.qzFrameGaps = [];
    let last = 0;
    const tick = (now) => {
      if (last) window.qzFrameGaps.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.goto(origin + '/' + query);
  return page;
}

const waitScene = (page, name, timeout = 60000) =>
  page.waitForFunction((n) => window.Module && Module.qzScene === n, {timeout, polling: 100}, name);

// Colour statistics of what the page shows, read back through a 2D canvas.
async function pixelsOf(page) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const {data: rgba} = context.getImageData(0, 0, image.width, image.height);
    const colours = new Set();
    let dark = 0;
    for (let i = 0; i < rgba.length; i += 4) {
      colours.add((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | rgba[i + 2] >> 4);
      if (rgba[i] + rgba[i + 1] + rgba[i + 2] < 60) dark++;
    }
    const at = (x, y) => Array.from(context.getImageData(Math.round(x * image.width), Math.round(y * image.height), 1, 1).data);
    return {colours: colours.size, darkShare: dark / (rgba.length / 4), sky: at(0.1, 0.05), play: at(0.43, 0.82)};
  }, png);
}

async function play(journey) {
  const page = await open(`?autoplay=${journey}&seed=1&mute`);
  await page.waitForFunction(() => window.Module && Module.qzReport, {timeout: 600000, polling: 500});
  const report = await page.evaluate(() => Module.qzReport);
  const gaps = (await page.evaluate(() => qzFrameGaps)).sort((a, b) => a - b);
  const at = (share) => Math.round(gaps[Math.min(gaps.length - 1, Math.floor(share * gaps.length))] * 10) / 10;
  report.page_frame_gap_ms = {p50: at(0.5), p99: at(0.99)};
  await mkdir(reports, {recursive: true});
  await writeFile(join(reports, journey + '.json'), JSON.stringify(report, null, 2) + '\n');
  return {page, report};
}

test('the title shows; the first touch starts the sound; Escape and the mouse reach the game', async () => {
  const page = await open();
  await waitScene(page, 'Welcome');
  const loadToTitleMs = await page.evaluate(() => Module.qzSceneTimes.Welcome);
  await new Promise((resolve) => setTimeout(resolve, 3000));  // the title's entrance
  const pixels = await pixelsOf(page);
  console.log(`page load to title: ${Math.round(loadToTitleMs)} ms; ${pixels.colours} colours`);
  assert.ok(pixels.colours > 40, `a title has many colours, saw ${pixels.colours}`);
  assert.ok(pixels.darkShare < 0.05, `the frame is mostly drawn, ${Math.round(pixels.darkShare * 100)}% is dark`);
  const [r, g, b] = pixels.sky;
  assert.ok(b > r && b > 150, `the sky is blue, saw ${pixels.sky}`);
  assert.ok(pixels.play[1] > pixels.play[0] && pixels.play[1] > pixels.play[2], `the play button is green, saw ${pixels.play}`);

  // Headless Chromium lets sound start untouched; a phone's browser holds it as this does.
  const soundState = () => page.evaluate(() => Module.SDL2?.audioContext?.state);
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await soundState(), 'suspended');
  const playAt = [viewport.width * 0.5, viewport.height * 0.82];
  await page.touchscreen.tap(...playAt);
  await waitScene(page, 'ChoosePet', 15000);
  assert.equal(await soundState(), 'running', 'sound once touched');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await page.keyboard.press('Escape');
  await waitScene(page, 'Welcome', 15000);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await page.mouse.click(...playAt);
  await waitScene(page, 'ChoosePet', 15000);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("a puppy's rescue plays to its end in the page", async () => {
  const {page, report} = await play('rescue_cara');
  console.log(`rescue_cara in the page: ${report.frames} frames; step p50 ${report.frame_ms?.p50} ms, p99 ` +
              `${report.frame_ms?.p99} ms; between frames p50 ${report.page_frame_gap_ms.p50} ms, p99 ${report.page_frame_gap_ms.p99} ms`);
  assert.equal(report.failure, '');
  assert.ok(report.passed);
  assert.deepEqual(report.errors, []);
  assert.ok(report.scenes.includes('SaveCara') && report.scenes.at(-1) === 'Middle', `scenes: ${report.scenes}`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a photo saved to the album is offered as a download', async () => {
  const downloads = await mkdtemp(join(tmpdir(), 'qz-downloads-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  const {page, report} = await play('photo_to_album');
  assert.ok(report.passed, report.failure);
  assert.deepEqual(report.errors, []);
  let photos = [];
  for (let tries = 0; tries < 50 && photos.length === 0; ++tries) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    photos = (await readdir(downloads)).filter((name) => /^Quibbet\d{14}\.jpg$/.test(name));
  }
  assert.equal(photos.length, 1, `downloads: ${await readdir(downloads)}`);
  const jpeg = await readFile(join(downloads, photos[0]));
  assert.ok(jpeg.length > 1000 && jpeg[0] === 0xff && jpeg[1] === 0xd8, 'a JPEG picture');
  assert.deepEqual(page.problems, []);
  await page.close();
  await rm(downloads, {recursive: true, force: true});
});

test('a reload keeps a treated puppy treated', async () => {
  const {page, report} = await play('treat_then_leave');
  assert.ok(report.passed, report.failure);
  // The journey's end saves the settings; the copy to IndexedDB finishes a moment later.
  await page.waitForFunction(() => Module.qzSaves > 0, {timeout: 10000});
  await page.goto(origin + '/');
  await waitScene(page, 'Welcome');
  const settings = await page.evaluate(() => Module.FS.readFile('/data/settings.xml', {encoding: 'utf8'}));
  assert.match(settings, /Cara[^\n]*true/);
  assert.deepEqual(page.problems, []);
  await page.close();
});
