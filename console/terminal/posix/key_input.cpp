// Standard input, read a byte at a time so that what one program leaves unread stays
// for the next one of the chain.
#include "console/terminal/key_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "console/terminal/posix/mode_stack.h"
#include "console/terminal/posix/tty.h"
#include "console/terminal/posix/wake_pipe.h"
#include "console/terminal/signals.h"

namespace console::terminal::key_input {

InputStart take_over() {
  InputStart start;
  termios found{};
  if (!tty::get_modes(STDIN_FILENO, found)) return start;
  start.terminal = true;
  termios raw = tty::raw_modes(found);
  mode_stack::push_modes(STDIN_FILENO, found, raw);
  tty::set_modes(STDIN_FILENO, raw);
  // Line mode turned each Enter typed so far into a line feed, unless it was told to
  // keep carriage returns (no ICRNL) or drop them (IGNCR).
  if ((found.c_iflag & ICRNL) != 0 && (found.c_iflag & IGNCR) == 0) {
    start.enter_as_line_feed = tty::bytes_waiting(STDIN_FILENO);
  }
  return start;
}

Woken wait_input(int ms) {
  pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe::reader(), POLLIN, 0}};
  const nfds_t count = p[1].fd >= 0 ? 2 : 1;
  for (;;) {
    // A signal after the flags are read leaves its byte in the wake pipe, so poll sees it.
    if (signals::interrupt_pending()) return Woken::kInterrupt;
    if (signals::redraw_pending()) return Woken::kRedraw;
    int n = ::poll(p, count, ms);
    if (n == 0) return Woken::kTimeout;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Woken::kInput;  // the read tells what is wrong
    }
    if (p[0].revents != 0) return Woken::kInput;  // a hang-up shows up in the read too
    // Only the wake pipe: emptied, then the loop reads the flags (a byte whose flag was
    // taken already just costs one more turn). A time-limited wait starts its limit
    // again, which only lengthens a wait of a few milliseconds.
    wake_pipe::drain();
  }
}

bool readable_now() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

int read_byte() {
  for (;;) {
    unsigned char b = 0;
    ssize_t n = ::read(STDIN_FILENO, &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

void discard_typed_ahead() {
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// A terminal sends bytes.
bool delivers_key_words() {
  return false;
}

KeyInput take_key_word() {
  return {};
}

}  // namespace console::terminal::key_input
