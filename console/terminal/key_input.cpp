// Standard input, read a byte at a time so that what one program leaves unread stays
// for the next one of the chain.
#include "console/terminal/key_input.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "console/terminal/signals.h"

namespace console::terminal::key_input {

Woken wait_input(int ms) {
  // The signals that end a wait stay blocked outside ppoll, so one that arrives just
  // before the wait still ends it.
  sigset_t wake;
  sigset_t found;
  sigemptyset(&wake);
  sigaddset(&wake, SIGWINCH);
  sigaddset(&wake, SIGCONT);
  sigaddset(&wake, SIGTSTP);  // its handler asks for a redraw when the terminal comes back
  sigaddset(&wake, SIGINT);
  sigprocmask(SIG_BLOCK, &wake, &found);
  timespec limit{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000L};
  Woken woken = Woken::kTimeout;
  for (;;) {
    if (signals::interrupt_pending()) {
      woken = Woken::kInterrupt;
      break;
    }
    if (signals::redraw_pending()) {
      woken = Woken::kRedraw;
      break;
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int n = ::ppoll(&p, 1, ms == kForever ? nullptr : &limit, &found);
    if (n > 0 || (n < 0 && errno != EINTR)) {
      woken = Woken::kInput;  // a hang-up or failure shows up in the read
      break;
    }
    if (n == 0) break;
    // A signal: the loop looks at the flags again. A time-limited wait starts its limit
    // again, which only lengthens a wait of a few milliseconds.
  }
  sigprocmask(SIG_SETMASK, &found, nullptr);
  return woken;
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

}  // namespace console::terminal::key_input
