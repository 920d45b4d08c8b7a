// The endings: normal end, error report, break, and the pause before leaving.
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "console/console_state.h"
#include "console/errors.h"
#include "console/keyboard.h"
#include "console/tty.h"

namespace console {

namespace {
void pause_briefly() {
  timespec tenth{0, 100'000'000};
  while (::nanosleep(&tenth, &tenth) != 0 && errno == EINTR) {
  }
}

// Waits for one key after an error or a break, so the message can be read
// before the screen goes back to whatever started the program.
void exit_pause() {
  ConsoleState& s = state();
  console_write("\r\nHit any key to return to system");
  if (s.renderer) {
    std::string show;
    s.renderer->show_cursor(CursorShape::kNormal, show);
    tty::write_all(s.display_fd, show);
  }
  keyboard::discard_typed_ahead();
  pause_briefly();
  keyboard::take_key(true);  // any key word at all, Ctrl+Break too
  console_write("\r\n");
}

[[noreturn]] void finish(bool pause) {
  ConsoleState& s = state();
  if (pause && s.stdin_console && s.stdout_console) exit_pause();
  shut_down_console();
  ::_exit(0);
}
}  // namespace

void end_program() {
  finish(false);
}

void report_error(int code, std::uint16_t call_offset) {
  ConsoleState& s = state();
  console_write(
      error_report(code, s.program.module_name, CallPlace{s.program.load_segment, call_offset}));
  finish(true);
}

void stop_on_break() {
  keyboard::discard_typed_ahead();
  console_write("*Break*");
  finish(true);
}

}  // namespace console
