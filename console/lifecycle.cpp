// The endings: normal end, error report, break, and the pause before leaving.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "console/console_state.h"
#include "console/errors.h"
#include "console/tty.h"

namespace console {

namespace {
constexpr int kEscape = 0x1b;
constexpr int kSequenceGapMs = 30;  // bytes of one key's sequence arrive closer than this

// Reads one key from the keyboard: one byte, with the rest of an escape
// sequence or of a UTF-8 character, so none of it is left for the shell.
void read_one_key() {
  unsigned char b = 0;
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, &b, 1);
    if (n == 1) break;
    if (n < 0 && errno == EINTR) continue;
    return;
  }
  int more = 0;
  if (b == kEscape) {
    more = 16;
  } else if (b >= 0xC0) {
    more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  }
  while (more-- > 0 && tty::wait_readable(STDIN_FILENO, kSequenceGapMs)) {
    if (::read(STDIN_FILENO, &b, 1) != 1) return;
    if (b >= 0x40 && b <= 0x7e && b != '[' && b != 'O') return;  // a sequence's final byte
  }
}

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
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  pause_briefly();
  read_one_key();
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
  ConsoleState& s = state();
  if (s.stdin_console) ::tcflush(STDIN_FILENO, TCIFLUSH);
  console_write("*Break*");
  finish(true);
}

}  // namespace console
