// Build steps of the page that need more than a copy, run by web/CMakeLists.txt:
//
//   node build_page.mjs icons DIR
//       the app's icons, drawn here: icon-192.png, icon-512.png and icon-maskable-512.png
//   node build_page.mjs widget SCRIPT OUT
//       the terminal widget's script, marked to be compiled whole as it loads
//   node build_page.mjs wasm-script WASM OUT
//       the module's WebAssembly as base64 in a script, for the page opened from disk
//   node build_page.mjs worker TEMPLATE OUT DIR FILE...
//       the service worker from its template, with the page's files it keeps (named
//       relative to DIR) and their SHA-256, and the build's name: a hash of them all
//
// Only node's own modules: it runs before any npm package is needed.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

// ---- PNG

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
// `rgba` holds size * size pixels of 4 bytes, row by row.
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per sample
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    rows[y * (size * 4 + 1)] = 0;  // no filter
    rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// ---- the icon: a cocktail glass with an olive, in the colours of the PC's text screen

const kGrey = [0xaa, 0xaa, 0xaa];
const kWhite = [0xff, 0xff, 0xff];
const kGreen = [0x00, 0xaa, 0x00];
const kRed = [0xaa, 0x00, 0x00];
const kBlack = [0x00, 0x00, 0x00];

// The colour at (x, y) of the glass drawn in the unit square, or null outside it.
function glass(x, y) {
  const dx = x - 0.5;
  // The olive and its pick, over the drink.
  const ox = 0.41;
  const oy = 0.33;
  const olive = (x - ox) ** 2 / 0.075 ** 2 + (y - oy) ** 2 / 0.06 ** 2;
  if (olive <= 0.18) return kRed;
  if (olive <= 1) return kGreen;
  // The pick: a line from the olive up and to the right, past the rim.
  const px = 0.64 - ox;
  const py = 0.1 - oy;
  const t = ((x - ox) * px + (y - oy) * py) / (px * px + py * py);
  if (t >= 0 && t <= 1) {
    const d = Math.abs((x - ox) * py - (y - oy) * px) / Math.hypot(px, py);
    if (d <= 0.012) return kWhite;
  }
  // The bowl: a triangle from the rim down to the stem, the drink in it.
  if (y >= 0.22 && y <= 0.58 && Math.abs(dx) <= 0.32 * (0.58 - y) / 0.36) return kGrey;
  // The stem and the foot.
  if (y > 0.56 && y <= 0.8 && Math.abs(dx) <= 0.022) return kGrey;
  if ((dx / 0.18) ** 2 + ((y - 0.81) / 0.035) ** 2 <= 1) return kGrey;
  return null;
}

// An icon of `size` pixels: the glass at `scale` of the square, about its middle, on black;
// `corner` rounds the square (a fraction of its side), leaving the corners transparent.
function icon(size, scale, corner) {
  const n = 4;  // samples per pixel each way, to smooth the edges
  const rgba = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < n; sy++) {
        for (let sx = 0; sx < n; sx++) {
          const u = (px + (sx + 0.5) / n) / size;
          const v = (py + (sy + 0.5) / n) / size;
          if (corner > 0) {
            const cx = Math.max(corner - u, 0, u - (1 - corner));
            const cy = Math.max(corner - v, 0, v - (1 - corner));
            if (cx * cx + cy * cy > corner * corner) continue;
          }
          const c = glass(0.5 + (u - 0.5) / scale, 0.5 + (v - 0.5) / scale) ?? kBlack;
          sum[0] += c[0];
          sum[1] += c[1];
          sum[2] += c[2];
          sum[3] += 255;
        }
      }
      const i = (py * size + px) * 4;
      const covered = sum[3] / 255;
      for (let k = 0; k < 3; k++) rgba[i + k] = covered ? Math.round(sum[k] / covered) : 0;
      rgba[i + 3] = Math.round(sum[3] / (n * n));
    }
  }
  return png(size, rgba);
}

function icons(dir) {
  writeFileSync(join(dir, 'icon-192.png'), icon(192, 0.92, 0.16));
  writeFileSync(join(dir, 'icon-512.png'), icon(512, 0.92, 0.16));
  // A maskable icon fills its square; what matters stays within the middle circle of 80%.
  writeFileSync(join(dir, 'icon-maskable-512.png'), icon(512, 0.78, 0));
}

// ---- the widget

// The page calls nearly all of the widget's script as it starts. Chromium compiles a
// function only when first called, on the main thread, unless the script asks for all of
// them at once (an explicit compile hint), which it then does while the script streams in,
// on a thread of its own: tens of milliseconds less in the page's first task on a phone.
// Other browsers read the line as a comment.
function widget(script, out) {
  writeFileSync(out, `//# allFunctionsCalledOnLoad\n${readFileSync(script, 'utf8')}`);
}

// ---- the module for the page opened from disk

function wasmScript(wasm, out) {
  const base64 = readFileSync(wasm).toString('base64');
  writeFileSync(out, `// The module's WebAssembly, for the page opened from disk (module_loading.js).\nwindow.dazidoWasm = '${base64}';\n`);
}

// ---- the service worker

function worker(template, out, dir, files) {
  const hashes = {};
  for (const f of files.slice().sort()) hashes[f] = createHash('sha256').update(readFileSync(join(dir, f))).digest('hex');
  const build = createHash('sha256').update(JSON.stringify(hashes)).digest('hex').slice(0, 16);
  const text = readFileSync(template, 'utf8');
  const marker = '/*@PAGE@*/null';
  if (!text.includes(marker)) throw new Error(`${template} has no ${marker}`);
  writeFileSync(out, text.replace(marker, JSON.stringify({ build, files: hashes }, null, 2)));
}

const [what, ...args] = process.argv.slice(2);
if (what === 'icons' && args.length === 1) icons(args[0]);
else if (what === 'widget' && args.length === 2) widget(args[0], args[1]);
else if (what === 'wasm-script' && args.length === 2) wasmScript(args[0], args[1]);
else if (what === 'worker' && args.length >= 4) worker(args[0], args[1], args[2], args.slice(3));
else {
  console.error('usage: build_page.mjs icons DIR | widget SCRIPT OUT | wasm-script WASM OUT | worker TEMPLATE OUT DIR FILE...');
  process.exit(2);
}
