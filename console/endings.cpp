// The endings: each puts the terminal back and ends the process with exit code 0.
#include "console/endings.h"

#include "console/core/errors.h"
#include "console/terminal/process.h"
#include "console/pointing.h"
#include "console/waiting.h"

namespace console {

// Waits for one key after an error or a break, so that the message can be read before the
// screen goes back to whatever started the program.
void Endings::exit_pause() {
  display_.console_write("\r\nHit any key to return to system");
  display_.show_mark(core::CursorShape::kNormal);
  display_.present();
  keyboard_.discard_typed_ahead();
  terminal::process::pause_a_tenth();
  // Any key word at all, Ctrl+Break too, or a press on the screen.
  for (;;) {
    Taken taken = next_key(display_, keyboard_, true);
    if (taken.what != Take::kPointer || press_is_key(display_, taken.pointer)) break;
  }
  display_.hide_mark();
  display_.console_write("\r\n");
}

void Endings::finish(bool pause) {
  if (pause && keyboard_.from_terminal() && display_.out().stdout_console()) exit_pause();
  display_.shut_down();
  terminal::process::exit_now(0);
}

void Endings::end_program() {
  finish(false);
}

void Endings::report_error(core::Error code, std::uint16_t call_offset) {
  display_.console_write(core::error_report(code, program_.module_name,
                                            core::CallPlace{program_.load_segment, call_offset}));
  finish(true);
}

void Endings::stop_on_break() {
  keyboard_.discard_typed_ahead();
  display_.console_write("*Break*");
  finish(true);
}

}  // namespace console
