// The page's benchmark: the guide's page in Debian's Chromium beside a floor page that
// only shows the menu's first frame in the same widget, opened from disk and served from
// 127.0.0.1 as a static host serves it; and Lighthouse's audits of the served page, on a
// simulated phone and a computer. Figures, not verdicts: each is printed beside its target,
// and nothing here fails on a figure.
//
//   node bench/web/page_bench.mjs --page-dir build-web/page --out build-web/bench-web
//     [--runs N] [--lighthouse-runs N] [--handovers N] [--idle-ms MS] [--quick]
//     [--chromium PATH] [--lighthouse-chromium PATH] [--busy N]
import { copyFileSync, existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launch, root, screenOf, sleep } from '../../tests/web/browser.mjs';

// ---- arguments

const options = {
  pageDir: join(root, 'build-web', 'page'),
  out: null,
  runs: 15,
  lighthouseRuns: 5,
  // Lighthouse's own browser: Chromium's headless shell, the same engine without the
  // desktop browser's pages of its own (its omnibox, run in renderers beside the page).
  lighthouseChromium: process.env.DAZIDO_LIGHTHOUSE_CHROMIUM ?? '/usr/bin/chromium-headless-shell',
  // Processes that keep a core each busy while Lighthouse runs, as other work on the
  // machine would.
  busy: 1,
  handovers: 1000,
  idleMs: 10000,
  chromium: process.env.DAZIDO_CHROMIUM ?? '/usr/bin/chromium',
};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i++) {
  const a = argv[i];
  const value = () => {
    if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
    return argv[++i];
  };
  if (a === '--page-dir') options.pageDir = resolve(value());
  else if (a === '--out') options.out = resolve(value());
  else if (a === '--runs') options.runs = Number(value());
  else if (a === '--lighthouse-runs') options.lighthouseRuns = Number(value());
  else if (a === '--handovers') options.handovers = Number(value());
  else if (a === '--idle-ms') options.idleMs = Number(value());
  else if (a === '--chromium') options.chromium = value();
  else if (a === '--lighthouse-chromium') options.lighthouseChromium = value();
  else if (a === '--busy') options.busy = Number(value());
  else if (a === '--quick') Object.assign(options, { runs: 3, lighthouseRuns: 1, handovers: 100, idleMs: 3000 });
  else throw new Error(`unknown argument ${a}`);
}
options.out ??= join(options.pageDir, '..', 'bench-web');
mkdirSync(options.out, { recursive: true });

const log = (...m) => console.error('bench-web:', ...m);
const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// ---- a static host on 127.0.0.1

// Serves `dir` as static hosts serve a folder: text and WebAssembly compressed with gzip,
// every file cacheable for ten minutes and revalidated by its date. `sent` counts the
// requests it answers and the bytes of their bodies.
async function host(dir) {
  const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  };
  const sent = { requests: 0, bytes: 0 };
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(dir, path === '/' ? 'index.html' : path);
    let stat;
    try {
      stat = statSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    if (!file.startsWith(dir) || !stat.isFile()) {
      res.writeHead(404).end();
      return;
    }
    sent.requests++;
    const type = types[extname(file)] ?? 'application/octet-stream';
    const modified = stat.mtime.toUTCString();
    const headers = { 'Content-Type': type, 'Cache-Control': 'max-age=600', 'Last-Modified': modified, Vary: 'Accept-Encoding' };
    if (req.headers['if-modified-since'] === modified) {
      res.writeHead(304, headers).end();
      return;
    }
    let body = readFileSync(file);
    if (type !== 'image/png' && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
      body = gzipSync(body, { level: 6 });
      headers['Content-Encoding'] = 'gzip';
    }
    sent.bytes += body.length;
    res.writeHead(200, headers).end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}/index.html`,
    sent,
    close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
  };
}

// ---- what runs in the pages

// Notes the moment the widget's rows first show `target` (the rows, trailing blanks
// dropped). The rows are the widget's own DOM, so the guide and the floor are timed alike.
function watchForScreen(target) {
  const want = target.map((r) => r.trimEnd());
  const shows = () => {
    const rows = document.querySelector('.xterm-rows');
    if (!rows || rows.children.length < want.length) return false;
    for (let i = 0; i < want.length; i++) {
      if (rows.children[i].textContent.replace(/\u00a0/g, ' ').trimEnd() !== want[i]) return false;
    }
    return true;
  };
  const observer = new MutationObserver(() => {
    if (shows()) {
      window.__shownAt = performance.now();
      observer.disconnect();
    }
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

// Keeps every piece the module hands to the widget, as it goes by.
function recordShownBytes() {
  window.__shown = [];
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      // The module's own `var Module = Module` sets it again: wrap it once.
      if (m === module) return;
      module = m;
      const show = m.showBytes;
      m.showBytes = function (bytes) {
        window.__shown.push({ at: performance.now(), bytes: Array.from(bytes) });
        return show.call(this, bytes);
      };
    },
  });
}

// Counts the callbacks of timers and animation frames that run.
function countCallbacks() {
  const calls = { timeout: 0, interval: 0, frame: 0 };
  window.__calls = calls;
  const wrap = (name, key) => {
    const original = window[name];
    window[name] = function (f, ...rest) {
      if (typeof f === 'function') {
        const g = f;
        f = function (...a) { calls[key]++; return g.apply(this, a); };
      }
      return original.call(this, f, ...rest);
    };
  };
  wrap('setTimeout', 'timeout');
  wrap('setInterval', 'interval');
  wrap('requestAnimationFrame', 'frame');
}

const noCursorAnimation = '#screen .xterm-cursor { animation: none !important; }';

// ---- the browser

const browser = await launch(options.chromium);
const version = await browser.version();
const guideUrl = pathToFileURL(join(options.pageDir, 'index.html')).href;

async function freshPage(setup = []) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`pageerror: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  for (const [f, ...args] of setup) await page.evaluateOnNewDocument(f, ...args);
  return { page, context, problems, close: () => context.close() };
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Waits until the screen has stopped changing for `quietMs`, and returns it.
async function settled(page, quietMs = 400, ms = 10000) {
  const deadline = Date.now() + ms;
  let last = await screenOf(page);
  let since = Date.now();
  while (Date.now() - since < quietMs) {
    if (Date.now() > deadline) throw new Error('the screen did not settle');
    await sleep(20);
    const now = await screenOf(page);
    if (!same(now, last)) { last = now; since = Date.now(); }
  }
  return last;
}

async function metrics(session) {
  const { metrics: list } = await session.send('Performance.getMetrics');
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

const lighthouseCli = join(root, 'bench', 'web', 'node_modules', 'lighthouse', 'cli', 'index.js');

// Lighthouse's audits of the page at `url` as a phone (`mobile`) or a computer (`desktop`)
// sees it: the median of each figure over the runs, and the spread of performance and
// total blocking time.
async function audits(form, url) {
  const runs = [];
  for (let run = 0; run < options.lighthouseRuns; run++) {
    const out = join(options.out, `lighthouse-${form}-${run + 1}.json`);
    // Not spawnSync: the server it audits answers from this process.
    const lighthouse = spawn(process.execPath, [lighthouseCli, url, '--quiet', '--output=json', `--output-path=${out}`,
      '--chrome-flags=--headless --no-sandbox --disable-gpu', ...(form === 'desktop' ? ['--preset=desktop'] : [])],
    { env: { ...process.env, CHROME_PATH: options.lighthouseChromium }, stdio: ['ignore', 'ignore', 'inherit'], timeout: 180000 });
    const status = await new Promise((r) => lighthouse.on('close', (code, signal) => r(code ?? signal)));
    if (status !== 0) throw new Error(`Lighthouse failed (${status})`);
    const report = JSON.parse(readFileSync(out, 'utf8'));
    const c = report.categories;
    const a = report.audits;
    runs.push({
      performance: c.performance.score, accessibility: c.accessibility.score,
      bestPractices: c['best-practices'].score, seo: c.seo.score,
      tbt: a['total-blocking-time'].numericValue, fcp: a['first-contentful-paint'].numericValue,
      lcp: a['largest-contentful-paint'].numericValue, tti: a.interactive.numericValue,
      cls: a['cumulative-layout-shift'].numericValue,
      failed: Object.entries(c).filter(([id]) => id !== 'performance').flatMap(([, cat]) => cat.auditRefs)
        .filter((ref) => ref.weight > 0 && a[ref.id].score !== null && a[ref.id].score < 1).map((ref) => ref.id),
      version: report.lighthouseVersion,
    });
    log(`Lighthouse ${form} ${run + 1}: ${JSON.stringify(runs.at(-1))}`);
  }
  const m = (k) => median(runs.map((x) => x[k]));
  const spread = (k) => [Math.min(...runs.map((x) => x[k])), Math.max(...runs.map((x) => x[k]))];
  return {
    performance: m('performance'), accessibility: m('accessibility'), bestPractices: m('bestPractices'), seo: m('seo'),
    tbt: m('tbt'), fcp: m('fcp'), lcp: m('lcp'), tti: m('tti'), cls: m('cls'),
    performanceSpread: spread('performance'), tbtSpread: spread('tbt'), runs,
  };
}

const figures = { version, options: { runs: options.runs, handovers: options.handovers, idleMs: options.idleMs } };

try {
  // ---- the guide's first frame, its bytes, a typed digit and the list it leads to
  log('recording the first frame');
  const rec = await freshPage([[recordShownBytes]]);
  await rec.page.goto(guideUrl);
  await rec.page.waitForFunction(() => window.guide !== undefined && window.__shown.length > 0);
  const menu = await settled(rec.page);
  const frameChunks = await rec.page.evaluate(() => window.__shown);
  const frame = frameChunks.flatMap((c) => c.bytes);
  figures.firstFrame = { bytes: frame.length, writes: frameChunks.length };

  await rec.page.evaluate(() => { window.__shown = []; });
  await rec.page.keyboard.type('5');
  await settled(rec.page);
  const digit = await rec.page.evaluate(() => window.__shown);
  figures.digit = { bytes: digit.reduce((n, c) => n + c.bytes.length, 0), writes: digit.length };

  await rec.page.keyboard.type('\r');
  await rec.page.waitForFunction((m) => window.guide.text().join('\n') !== m, {}, menu.rows.join('\n'));
  const list = await settled(rec.page);
  if (rec.problems.length) throw new Error(`the guide's page reported:\n${rec.problems.join('\n')}`);
  await rec.close();

  // ---- the floor page, beside the guide's files
  const floorDir = join(options.out, 'floor');
  mkdirSync(floorDir, { recursive: true });
  for (const f of ['xterm.js', 'xterm.css', 'guide.css']) copyFileSync(join(options.pageDir, f), join(floorDir, f));
  // The widget made with the very options guide.js gives it: the screen's constants
  // (screen_fit.js's), and its font for the window it first fits (the base font here).
  const fitJs = readFileSync(join(options.pageDir, 'screen_fit.js'), 'utf8');
  const guideJs = readFileSync(join(options.pageDir, 'guide.js'), 'utf8');
  const constants = fitJs.match(/^ {2}var [A-Z][A-Z_]* = .*;.*$/gm) ?? [];
  const terminal = guideJs.match(/^\s*var term = new Terminal\(\{[\s\S]*?\n\s*\}\);$/m);
  if (!['COLS', 'ROWS', 'BASE_FONT', 'FONT_FAMILY'].every((c) => constants.some((l) => l.includes(`var ${c} =`))) || !terminal) {
    throw new Error('the page no longer makes its widget as the floor page expects; update bench/web');
  }
  const fitting = '  var fitting = { COLS: COLS, ROWS: ROWS, FONT_FAMILY: FONT_FAMILY, font: function () { return BASE_FONT; } };';
  const floorHtml = readFileSync(join(root, 'bench', 'web', 'floor.html'), 'utf8')
    .replace('/*@TERMINAL@*/', [...constants, fitting, terminal[0]].join('\n'))
    .replace('/*@FRAME@*/', frame.join(','));
  writeFileSync(join(floorDir, 'index.html'), floorHtml);
  const floorUrl = pathToFileURL(join(floorDir, 'index.html')).href;

  // ---- navigation to the menu's first frame, from disk; and what each page requests
  const requested = { guide: new Set(), floor: new Set() };
  const nav = { guide: [], floor: [] };
  for (let run = 0; run < options.runs; run++) {
    for (const [name, url] of [['guide', guideUrl], ['floor', floorUrl]]) {
      const p = await freshPage([[watchForScreen, menu.rows]]);
      p.page.on('request', (r) => { if (r.url().startsWith('file:')) requested[name].add(r.url()); });
      await p.page.goto(url);
      await p.page.waitForFunction(() => window.__shownAt !== undefined, { timeout: 15000 });
      nav[name].push(await p.page.evaluate(() => window.__shownAt));
      if (p.problems.length) throw new Error(`the ${name} page reported:\n${p.problems.join('\n')}`);
      await p.close();
    }
    log(`navigation run ${run + 1}: guide ${nav.guide.at(-1).toFixed(1)} ms, floor ${nav.floor.at(-1).toFixed(1)} ms`);
  }
  figures.navigation = { guide: median(nav.guide), floor: median(nav.floor), runs: nav };

  // ---- served: navigation to the first frame on a first visit, and on the next, when the
  // guide's worker gives its files (and the floor's come from the HTTP cache); what the
  // first visit asks of the server, its worker's keeping included, and what the next
  const guideHost = await host(options.pageDir);
  const floorHost = await host(floorDir);
  const served = { guide: { first: [], again: [] }, floor: { first: [], again: [] } };
  const requestedServed = { guide: new Set(), floor: new Set() };
  const sent = {};
  // The worker of the guide's build active, every file of the build in its cache.
  const workerKept = (page) => page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    if (r?.active?.state !== 'activated') return false;
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 0;
  }, { timeout: 15000, polling: 100 });
  for (let run = 0; run < options.runs; run++) {
    for (const [name, h] of [['guide', guideHost], ['floor', floorHost]]) {
      const context = await browser.createBrowserContext();
      try {
        const before = { ...h.sent };
        for (const visit of ['first', 'again']) {
          const page = await context.newPage();
          await page.evaluateOnNewDocument(watchForScreen, menu.rows);
          const problems = [];
          page.on('pageerror', (e) => problems.push(`pageerror: ${e.message}`));
          page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
          if (visit === 'first') page.on('request', (r) => { if (r.url().startsWith(new URL('.', h.url).href)) requestedServed[name].add(new URL(r.url()).pathname.slice(1)); });
          await page.goto(h.url);
          await page.waitForFunction(() => window.__shownAt !== undefined, { timeout: 15000 });
          served[name][visit].push(await page.evaluate(() => window.__shownAt));
          if (name === 'guide') await workerKept(page);
          else await sleep(300);
          if (problems.length) throw new Error(`the ${name} page served reported:\n${problems.join('\n')}`);
          if (run === 0) {
            // The next visit's update check, which the browser makes once the page is open.
            if (visit === 'again') await sleep(3000);
            sent[name] ??= {};
            sent[name][visit] = { requests: h.sent.requests - before.requests, bytes: h.sent.bytes - before.bytes };
            Object.assign(before, h.sent);
          }
          await page.close();
        }
      } finally {
        await context.close();
      }
    }
    log(`served run ${run + 1}: guide ${served.guide.first.at(-1).toFixed(1)} / ${served.guide.again.at(-1).toFixed(1)} ms, ` +
      `floor ${served.floor.first.at(-1).toFixed(1)} / ${served.floor.again.at(-1).toFixed(1)} ms`);
  }
  figures.served = {
    guide: { first: median(served.guide.first), again: median(served.guide.again) },
    floor: { first: median(served.floor.first), again: median(served.floor.again) },
    runs: served,
    sent,
  };

  // ---- Lighthouse on the served guide: a phone (its simulated one, on a slow network) and a
  // computer, each run in a browser of its own, with nothing kept, while `busy` processes
  // keep a core each busy
  figures.lighthouse = null;
  if (!existsSync(lighthouseCli)) {
    log('Lighthouse is not installed (scripts/install-deps.sh --bench): no audits');
  } else {
    figures.lighthouse = { chromium: options.lighthouseChromium, busy: options.busy };
    const hogs = Array.from({ length: options.busy }, () =>
      spawn(process.execPath, ['-e', 'for (;;);'], { stdio: 'ignore' }));
    try {
      for (const form of ['mobile', 'desktop']) figures.lighthouse[form] = await audits(form, guideHost.url);
    } finally {
      for (const h of hogs) h.kill();
    }
  }
  await guideHost.close();
  await floorHost.close();

  // ---- everything each page loads, compressed one file at a time
  const gzip9 = (data) => {
    const r = spawnSync('gzip', ['-9', '-c', '-n'], { input: data, maxBuffer: 1 << 28 });
    return r.status === 0 ? r.stdout.length : gzipSync(data, { level: 9 }).length;
  };
  const weigh = (dir, names) => {
    const files = names.map((file) => {
      const data = readFileSync(join(dir, file));
      return { file, raw: data.length, gzip: gzip9(data) };
    });
    return { files, raw: files.reduce((n, f) => n + f.raw, 0), gzip: files.reduce((n, f) => n + f.gzip, 0) };
  };
  figures.weight = {};
  figures.weightServed = {};
  for (const name of ['guide', 'floor']) {
    const dir = name === 'guide' ? options.pageDir : floorDir;
    figures.weight[name] = weigh(dir, [...requested[name]].map((u) => fileURLToPath(u).slice(dir.length + 1)));
    figures.weightServed[name] = weigh(dir, [...requestedServed[name]].map((f) => f || 'index.html'));
  }

  // ---- the page's own work while it waits at the menu prompt
  // The cursor's blinking (a CSS animation) and the focused widget's text caret both
  // repaint; each is also measured away, to see what they cost.
  figures.idle = {};
  const idleVariants = [['', []], ['NoAnimation', [noCursorAnimation]], ['Blurred', [noCursorAnimation, 'blur']]];
  for (const [variant, changes] of idleVariants) {
    for (const [name, url] of [['guide', guideUrl], ['floor', floorUrl]]) {
      const p = await freshPage([[watchForScreen, menu.rows], [countCallbacks]]);
      await p.page.goto(url);
      await p.page.waitForFunction(() => window.__shownAt !== undefined, { timeout: 15000 });
      for (const change of changes) {
        if (change === 'blur') await p.page.evaluate(() => document.activeElement?.blur());
        else await p.page.addStyleTag({ content: change });
      }
      await sleep(1000);
      const session = await p.page.createCDPSession();
      await session.send('Performance.enable');
      const calls0 = await p.page.evaluate(() => ({ ...window.__calls }));
      const m0 = await metrics(session);
      await sleep(options.idleMs);
      const m1 = await metrics(session);
      const calls1 = await p.page.evaluate(() => ({ ...window.__calls }));
      const diff = (k) => (m1[k] ?? 0) - (m0[k] ?? 0);
      const key = name + variant;
      figures.idle[key] = {
        taskMs: diff('TaskDuration') * 1000,
        scriptMs: diff('ScriptDuration') * 1000,
        styleMs: diff('RecalcStyleDuration') * 1000,
        layoutMs: diff('LayoutDuration') * 1000,
        styleCount: diff('RecalcStyleCount'),
        layoutCount: diff('LayoutCount'),
        timeouts: calls1.timeout - calls0.timeout,
        intervals: calls1.interval - calls0.interval,
        frames: calls1.frame - calls0.frame,
      };
      log(`idle ${key}: ${JSON.stringify(figures.idle[key])}`);
      await p.close();
    }
  }

  // ---- memory over hand-overs: the menu to the D5 list and back, again and again
  log(`${options.handovers} hand-overs`);
  {
    const p = await freshPage();
    await p.page.goto(guideUrl);
    await p.page.waitForFunction(() => window.guide !== undefined);
    const session = await p.page.createCDPSession();
    await session.send('Performance.enable');
    const target = (s) => JSON.stringify({ rows: s.rows, row: s.cursor.row, col: s.cursor.col });
    const shows = (page, want) => page.waitForFunction((w) => {
      const c = window.guide.cursor();
      return JSON.stringify({ rows: window.guide.text(), row: c.row, col: c.col }) === w;
    }, { timeout: 10000 }, want);
    const memoryNow = async (done) => {
      await session.send('HeapProfiler.collectGarbage');
      await session.send('HeapProfiler.collectGarbage');
      const m = await metrics(session);
      const module = await p.page.evaluate(() => window.guide.memory());
      return { done, module, jsHeap: m.JSHeapUsedSize };
    };
    await shows(p.page, target(menu));
    await sleep(500);
    const samples = [await memoryNow(0)];
    const times = [];
    const every = Math.max(2, Math.round(options.handovers / 10 / 2) * 2);
    for (let i = 0; i < options.handovers; i++) {
      const toList = i % 2 === 0;
      const t0 = performance.now();
      await p.page.keyboard.type(toList ? '5\r' : '99\r');
      await shows(p.page, target(toList ? list : menu));
      times.push(performance.now() - t0);
      if ((i + 1) % every === 0 || i + 1 === options.handovers) {
        samples.push(await memoryNow(i + 1));
        log(`after ${i + 1}: ${JSON.stringify(samples.at(-1))}`);
      }
    }
    if (p.problems.length) throw new Error(`the guide's page reported:\n${p.problems.join('\n')}`);
    await p.close();
    figures.handovers = { samples, medianMs: median(times), maxMs: Math.max(...times) };
  }
} finally {
  await browser.close();
}

// ---- the figures

const ms = (x) => `${x.toFixed(1)} ms`;
const kB = (x) => `${(x / 1000).toFixed(1)} kB`;
const MiB = (x) => `${(x / 1048576).toFixed(2)} MiB`;
const signed = (x) => `${x >= 0 ? '+' : '−'}${Math.abs(x / 1024).toFixed(0)} KiB`;
const sentRow = (x) => `${kB(x.first.bytes)} (${x.first.requests} requests); ${kB(x.again.bytes)} (${x.again.requests})`;
const scores = (x) => [x.performance, x.accessibility, x.bestPractices, x.seo].map((v) => v.toFixed(2).replace(/\.?0+$/, '')).join(', ');
const idleRow = (f) => `${ms(f.taskMs)} (${f.timeouts + f.intervals} timer, ${f.frames} frame callbacks; ${f.styleCount} style recalcs)`;
const span = (key) => {
  const s = figures.handovers.samples;
  const values = s.map((x) => x[key]);
  const spread = Math.max(...values) - Math.min(...values);
  return `${MiB(values[0])} to ${MiB(values.at(-1))} (${signed(values.at(-1) - values[0])}; spread ${signed(spread).slice(1)})`;
};
const { navigation: nv, weight: w, weightServed: ws, served: sv, idle, digit, lighthouse: lh } = figures;
const n = options.handovers.toLocaleString('en');
const idleS = `${options.idleMs / 1000} s`;
const table = [
  '| measure | guide page | floor page | target |',
  '|---|---:|---:|---|',
  `| navigation from disk to the menu's first frame (median of ${options.runs}) | ${ms(nv.guide)}, ${(nv.guide / nv.floor).toFixed(2)} x | ${ms(nv.floor)} | at most 1.5 x the floor |`,
  `| bytes to the widget for a digit typed at the menu prompt | ${digit.bytes} (${digit.writes} write${digit.writes === 1 ? '' : 's'}) |  | 1 |`,
  `| main-thread task time over ${idleS} waiting at the menu prompt | ${idleRow(idle.guide)} | ${idleRow(idle.floor)} | under 100 ms |`,
  `| the same, cursor animation off | ${idleRow(idle.guideNoAnimation)} | ${idleRow(idle.floorNoAnimation)} |  |`,
  `| the same, cursor animation off and the widget not focused | ${idleRow(idle.guideBlurred)} | ${idleRow(idle.floorBlurred)} |  |`,
  `| served from 127.0.0.1, a first visit to the menu's first frame (median of ${options.runs}) | ${ms(sv.guide.first)}, ${(sv.guide.first / sv.floor.first).toFixed(2)} x | ${ms(sv.floor.first)} | at most 1.5 x the floor |`,
  `| the same, a visit after it (the guide: files from its worker) | ${ms(sv.guide.again)} | ${ms(sv.floor.again)} |  |`,
  `| everything the page loads from disk, gzip -9 per file | ${kB(w.guide.gzip)} (${w.guide.files.length} files, ${kB(w.guide.raw)} raw) | ${kB(w.floor.gzip)} (${w.floor.files.length} files) | under 250 kB |`,
  `| everything the page loads served, gzip -9 per file | ${kB(ws.guide.gzip)} (${ws.guide.files.length} files, ${kB(ws.guide.raw)} raw) | ${kB(ws.floor.gzip)} (${ws.floor.files.length} files) | under 250 kB |`,
  `| sent by the server, gzip, over a first visit (the worker's keeping included) and a visit after it | ${sentRow(sv.sent.guide)} | ${sentRow(sv.sent.floor)} |  |`,
  ...(lh ? [
    `| Lighthouse, a phone (simulated): performance, accessibility, best practices, SEO (median of ${options.lighthouseRuns}; performance from ${lh.mobile.performanceSpread.join(' to ')}) | ${scores(lh.mobile)} |  | at least 0.95; 1, 1, 1 |`,
    `| the same, total blocking time (median; from ${lh.mobile.tbtSpread.map(ms).join(' to ')}); largest contentful paint | ${ms(lh.mobile.tbt)}; ${(lh.mobile.lcp / 1000).toFixed(1)} s |  | under 200 ms |`,
    `| Lighthouse, a computer: performance, accessibility, best practices, SEO (median of ${options.lighthouseRuns}; performance from ${lh.desktop.performanceSpread.join(' to ')}) | ${scores(lh.desktop)} |  | at least 0.98; 1, 1, 1 |`,
  ] : []),
  `| module memory over ${n} hand-overs | ${span('module')} |  | within 1 MiB |`,
  `| JS heap after GC over ${n} hand-overs | ${span('jsHeap')} |  | within 1 MiB |`,
  `| one hand-over, typed keys to the whole screen (median) | ${ms(figures.handovers.medianMs)} |  |  |`,
].join('\n');
// The audits outside performance that any run did not pass in full, each with its forms.
function failedAudits() {
  const seen = new Map();
  for (const form of ['mobile', 'desktop']) {
    for (const run of lh[form].runs) for (const id of run.failed) seen.set(id, new Set([...(seen.get(id) ?? []), form]));
  }
  return [...seen].map(([id, forms]) => `${id} (${[...forms].join(', ')})`).join(', ');
}
const warm = figures.handovers.samples[1];
const last = figures.handovers.samples.at(-1);
const notes = [
  '',
  `JS heap from hand-over ${warm.done} on, once the code it runs is compiled: ${signed(last.jsHeap - warm.jsHeap)}.`,
  `The module's first frame: ${figures.firstFrame.bytes} bytes in ${figures.firstFrame.writes} write(s), replayed by the floor page. ` +
    `Files, compressed: ${w.guide.files.map((f) => `${f.file} ${kB(f.gzip)}`).join(', ')}; ` +
    `served, ${ws.guide.files.filter((f) => !w.guide.files.some((d) => d.file === f.file)).map((f) => `${f.file} ${kB(f.gzip)}`).join(', ')} ` +
    `in place of ${w.guide.files.filter((f) => !ws.guide.files.some((d) => d.file === f.file)).map((f) => f.file).join(', ')}. ` +
    `${version.replace('/', ' ')}, headless; kB = 1000 bytes.`,
  ...(lh ? [`Lighthouse ${lh.mobile.runs[0].version}, simulated throttling, in Chromium's headless shell (${lh.chromium}), ` +
    `with ${lh.busy === 0 ? 'nothing else running' : `${lh.busy} process${lh.busy === 1 ? '' : 'es'} keeping ${lh.busy === 1 ? 'a core' : 'a core each'} busy`}, ` +
    `on the page served by a static server on 127.0.0.1 that ` +
    `compresses with gzip and lets files be cached for ten minutes, as static hosts do; a phone: first contentful paint ` +
    `${(lh.mobile.fcp / 1000).toFixed(1)} s, time to interactive ${(lh.mobile.tti / 1000).toFixed(1)} s; a computer: total blocking time ` +
    `${ms(lh.desktop.tbt)}, largest contentful paint ${(lh.desktop.lcp / 1000).toFixed(1)} s.` +
    (failedAudits() ? ` Audits below full marks in any run: ${failedAudits()}.` : '')] : []),
].join('\n');

writeFileSync(join(options.out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
writeFileSync(join(options.out, 'figures.md'), table + '\n' + notes + '\n');
console.log(table + '\n' + notes);
