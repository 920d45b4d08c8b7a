// The calls into the page's side of the module (page_side.js), which holds what comes
// from the widget while the program runs or sleeps.
#include "console/terminal/web/page.h"

#include <emscripten.h>

namespace console::terminal::web {

namespace {
// clang-format off
EM_JS(void, js_show, (const char* bytes, int length), {
  Module.showBytes(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, js_typed_count, (), { return Module.guidePage.typedCount(); });
EM_JS(int, js_take_typed, (), { return Module.guidePage.takeTyped(); });
EM_JS(void, js_drop_typed, (), { Module.guidePage.dropTyped(); });
EM_JS(int, js_take_break, (int clear), { return Module.guidePage.takeBreak(clear); });
EM_ASYNC_JS(int, js_sleep_until_typed, (int ms), {
  return await Module.guidePage.sleepUntilTyped(ms);
});
EM_ASYNC_JS(void, js_wait_for_restart, (), { await Module.guidePage.waitForRestart(); });
// clang-format on
}  // namespace

void show(std::string_view bytes) {
  if (!bytes.empty()) js_show(bytes.data(), static_cast<int>(bytes.size()));
}

bool typed_waiting() {
  return js_typed_count() > 0;
}

int take_typed() {
  return js_take_typed();
}

void drop_typed() {
  js_drop_typed();
}

bool take_break() {
  return js_take_break(1) != 0;
}

bool break_pending() {
  return js_take_break(0) != 0;
}

Woke sleep_until_typed(int ms) {
  switch (js_sleep_until_typed(ms)) {
    case 0:
      return Woke::kTyped;
    case 2:
      return Woke::kBreak;
    default:
      return Woke::kTimeout;
  }
}

void sleep_for(int ms) {
  emscripten_sleep(static_cast<unsigned>(ms));
}

void wait_for_restart() {
  js_wait_for_restart();
}

}  // namespace console::terminal::web
