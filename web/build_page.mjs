// Build steps of the page that need more than a copy, run by web/CMakeLists.txt:
//
//   node build_page.mjs wasm-script WASM OUT
//       the module's WebAssembly as base64 in a script, for the page opened from disk
//
// Only node's own modules: it runs before any npm package is needed.
import { readFileSync, writeFileSync } from 'node:fs';

// ---- the module for the page opened from disk

function wasmScript(wasm, out) {
  const base64 = readFileSync(wasm).toString('base64');
  writeFileSync(out, `// The module's WebAssembly, for the page opened from disk (module_loading.js).\nwindow.dazidoWasm = '${base64}';\n`);
}

const [what, ...args] = process.argv.slice(2);
if (what === 'wasm-script' && args.length === 2) wasmScript(args[0], args[1]);
else {
  console.error('usage: build_page.mjs wasm-script WASM OUT');
  process.exit(2);
}
