// The page opened from disk and from a static server: the same chain either way, and
// nothing asked of anywhere else.
import {
  expected, type, serve, fileUrl, showsMenu, showsList, sharedBrowser, freshGuide, shows, menu,
  menuAt, test,
} from './support.mjs';

const browser = sharedBrowser();
const cat = expected.categories;

const origins = [
  ['from disk', async () => ({ url: fileUrl(), close: async () => {} })],
  ['from a static server', () => serve()],
  // Many hosts know no type for .wasm, which WebAssembly's streaming compile refuses.
  ['from a static server that gives .wasm a generic type', () => serve(undefined, { types: { '.wasm': 'application/octet-stream' } })],
];

for (const [name, open] of origins) {
  test(`opened ${name}: menu, list, card and back`, async () => {
    const site = await open();
    try {
      const g = await freshGuide(browser(), site.url);
      const requests = [];
      g.page.on('request', (r) => requests.push(r.url()));
      await g.page.reload();
      await g.page.waitForFunction(() => window.guide !== undefined);
      await shows(g.page, menu(), menuAt());
      for (const [entry, n] of [['6', 4], ['7', 8], ['5', 14]]) {
        const c = cat[entry];
        await type(g.page, `${entry}\r`);
        await showsList(g.page, c);
        await type(g.page, `${n}\r`);
        await shows(g.page, c.cards[n - 1].screen, { visible: false });
        await type(g.page, 'y');
        await showsList(g.page, c);
        await type(g.page, '99\r');
        await showsMenu(g.page);
      }
      const base = new URL('.', site.url).href;
      for (const u of requests) {
        if (!u.startsWith(base) && !u.startsWith('data:')) throw new Error(`the page asked for ${u}`);
      }
      await g.finish();
    } finally {
      await site.close();
    }
  });
}
