// Keys are the bytes the page's widget sends; a wait suspends the program until one comes.
#include "console/terminal/key_input.h"

#include "console/terminal/web/page.h"

namespace console::terminal::key_input {

InputStart take_over() {
  return InputStart{.terminal = true, .enter_as_line_feed = 0};
}

Woken wait_input(int ms) {
  if (web::break_pending()) return Woken::kInterrupt;
  if (web::typed_waiting()) return Woken::kInput;
  switch (web::sleep_until_typed(ms)) {
    case web::Woke::kTyped:
      return Woken::kInput;
    case web::Woke::kBreak:
      return Woken::kInterrupt;
    case web::Woke::kTimeout:
      break;
  }
  return Woken::kTimeout;
}

bool readable_now() {
  return web::typed_waiting();
}

int read_byte() {
  return web::take_typed();
}

void discard_typed_ahead() {
  web::drop_typed();
}

// The widget sends bytes.
bool delivers_key_words() {
  return false;
}

KeyInput take_key_word() {
  return {};
}

}  // namespace console::terminal::key_input
