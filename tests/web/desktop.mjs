// A desktop with a real screen reader, for the page's tests: an X server of its own (Xvfb)
// with a small window manager, a session bus and the accessibility bus, speech-dispatcher
// speaking through espeak-ng to a sound device that plays nothing, Orca, and Debian's
// Chromium in a window with its accessibility on. Keys are typed as the X server's own key
// events, so that they reach Orca as a person's would; what Orca says is read back from
// its debug output, which records every utterance.
import { spawn, execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { root, chromium, sleep } from './browser.mjs';

const require = createRequire(join(root, 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

// The programs the desktop needs, each from its Debian package.
export const kDesktopPrograms = ['Xvfb', 'dbus-launch', 'openbox', 'gsettings', 'speech-dispatcher', 'xdotool', 'orca'];
export const kAccessibilityBus = '/usr/libexec/at-spi-bus-launcher';

export function missingPrograms() {
  const missing = kDesktopPrograms.filter((p) => {
    try {
      execFileSync('sh', ['-c', `command -v ${p}`], { stdio: 'ignore' });
      return false;
    } catch {
      return true;
    }
  });
  if (!existsSync(kAccessibilityBus)) missing.push(kAccessibilityBus);
  return missing;
}

// A display number no X server holds.
function freeDisplay() {
  for (let n = 90; n < 200; n++) if (!existsSync(`/tmp/.X${n}-lock`)) return n;
  throw new Error('no free X display');
}

async function until(what, predicate, ms) {
  const deadline = Date.now() + ms;
  for (;;) {
    const v = await predicate();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// Starts the desktop and Orca; `stop()` ends all of it and removes its files.
export async function startDesktop() {
  const dir = mkdtempSync(join(tmpdir(), 'dazido-desktop-'));
  const home = join(dir, 'home');
  const runtime = join(dir, 'run');
  mkdirSync(join(home, '.config', 'speech-dispatcher'), { recursive: true });
  mkdirSync(runtime, { mode: 0o700 });
  // Speech to a sound device that plays nothing: espeak-ng speaks, nobody hears.
  writeFileSync(join(home, '.asoundrc'), 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n');
  const speechd = readFileSync('/etc/speech-dispatcher/speechd.conf', 'utf8')
    .replace(/^#\s*AudioOutputMethod .*$/m, 'AudioOutputMethod "alsa"')
    .replace(/^#\s*DefaultModule espeak-ng$/m, 'DefaultModule espeak-ng');
  writeFileSync(join(home, '.config', 'speech-dispatcher', 'speechd.conf'), speechd);

  const display = freeDisplay();
  const env = { ...process.env, DISPLAY: `:${display}`, HOME: home, XDG_RUNTIME_DIR: runtime };
  delete env.WAYLAND_DISPLAY;
  const children = [];
  const started = (cmd, args) => {
    const child = spawn(cmd, args, { env, stdio: ['ignore', 'ignore', 'ignore'], detached: true });
    child.on('error', () => {});
    children.push(child);
    return child;
  };
  const stop = async () => {
    for (const c of children.reverse()) {
      try { process.kill(-c.pid, 'SIGTERM'); } catch { /* gone already */ }
    }
    try { execFileSync('pkill', ['-f', `speech-dispatcher.*${runtime}|sd_espeak-ng`], { env, stdio: 'ignore' }); } catch { /* none */ }
    if (env.DBUS_SESSION_BUS_PID) {
      try { process.kill(Number(env.DBUS_SESSION_BUS_PID), 'SIGTERM'); } catch { /* gone already */ }
    }
    await sleep(200);
    // DAZIDO_ORCA_LOG names a file to keep Orca's whole record in, to see why it said what it said.
    if (process.env.DAZIDO_ORCA_LOG) {
      try { copyFileSync(join(dir, 'orca.log'), process.env.DAZIDO_ORCA_LOG); } catch { /* Orca never wrote it */ }
    }
    rmSync(dir, { recursive: true, force: true });
  };
  try {
    started('Xvfb', [`:${display}`, '-screen', '0', '1280x800x24', '-nolisten', 'tcp']);
    await until('the X server', () => existsSync(`/tmp/.X11-unix/X${display}`), 10000);
    for (const line of execFileSync('dbus-launch', ['--sh-syntax'], { env, encoding: 'utf8' }).split('\n')) {
      const m = line.match(/^(DBUS_SESSION_BUS_ADDRESS|DBUS_SESSION_BUS_PID)='?([^';]*)'?;/);
      if (m) env[m[1]] = m[2];
    }
    started('openbox', []);
    // Toolkits, Chromium among them, offer their accessibility where the desktop asks.
    execFileSync('gsettings', ['set', 'org.gnome.desktop.interface', 'toolkit-accessibility', 'true'], { env, stdio: 'ignore' });
    started(kAccessibilityBus, ['--launch-immediately']);
    execFileSync('speech-dispatcher', ['--spawn', '--timeout', '0'], { env, stdio: 'ignore' });
    const log = join(dir, 'orca.log');
    started('/usr/bin/python3', [join(root, 'tests', 'web', 'orca_debug_log.py'), '--replace', `--debug-file=${log}`]);
    const orca = new OrcaLog(log);
    await until('Orca to speak', () => orca.all().includes('Screen reader on.'), 30000);
    return { env, orca, stop };
  } catch (e) {
    await stop();
    throw e;
  }
}

// What Orca has said, from its debug output: each utterance, in order. Keys it echoes as
// they are typed are left out.
export class OrcaLog {
  constructor(file) {
    this.file = file;
    this.seen = 0;
  }
  all() {
    let text = '';
    try { text = readFileSync(this.file, 'utf8'); } catch { return []; }
    const said = [];
    for (const m of text.matchAll(/SPEECH OUTPUT: '(.*)'(\s?)\{'established'/g)) {
      if (m[2] === '') said.push(m[1]);  // a key's echo ends in a blank
    }
    return said;
  }
  // What Orca has said since the last call, once `done(said)` holds or `ms` have passed.
  async next(done = () => true, ms = 10000) {
    const deadline = Date.now() + ms;
    for (;;) {
      const said = this.all().slice(this.seen);
      if (done(said) || Date.now() > deadline) {
        this.seen += said.length;
        return said;
      }
      await sleep(100);
    }
  }
  // What Orca says from now on within `ms`, however long it takes to say it.
  async quietFor(ms) {
    await sleep(ms);
    return this.next();
  }
}

// Chromium in a window of the desktop, its accessibility on, with the guide's page at `url`;
// `beforeOpen(page)` runs first.
export async function openInWindow(desktop, url, beforeOpen) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: false,
    env: desktop.env,
    defaultViewport: null,
    args: ['--no-sandbox', '--disable-gpu', '--force-renderer-accessibility', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--allow-file-access-from-files', '--window-position=0,0', '--window-size=1280,800'],
  });
  const [page] = await browser.pages();
  if (beforeOpen) await beforeOpen(page);
  const window = await until('the browser window', () => {
    try {
      return execFileSync('xdotool', ['search', '--onlyvisible', '--class', 'chromium'], { env: desktop.env, encoding: 'utf8' })
        .trim().split('\n')[0];
    } catch {
      return null;
    }
  }, 10000);
  execFileSync('xdotool', ['windowactivate', '--sync', window], { env: desktop.env, stdio: 'ignore' });
  // Opened as a person opens it: the address typed into the address bar, then Enter, which
  // leaves the keyboard with the page.
  pressKeys(desktop, 'ctrl+l');
  typeText(desktop, url);
  pressKeys(desktop, 'Return');
  await page.waitForFunction((u) => location.href === u && window.guide !== undefined, { timeout: 15000 }, url);
  return { browser, page };
}

// Keys as the X server's own events, to the window that has the focus: names as xdotool
// knows them ('Return', 'shift+Tab', 'Insert+a'), or text to type.
export function pressKeys(desktop, ...names) {
  execFileSync('xdotool', ['key', '--delay', '80', ...names], { env: desktop.env, stdio: 'ignore' });
}
export function typeText(desktop, text) {
  execFileSync('xdotool', ['type', '--delay', '80', text], { env: desktop.env, stdio: 'ignore' });
}
