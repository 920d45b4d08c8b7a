// Keys from the terminal through the decoder, one byte read at a time, so that keys
// typed ahead of a hand-over stay in the terminal for the next program.
#include "console/keyboard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "console/console_state.h"
#include "console/signals.h"

namespace console::keyboard {

namespace {
constexpr int kForever = -1;

// Blocks until standard input has something to read, a signal wants attention, or
// `ms` pass. The signals that wake it stay blocked outside ppoll, so one that
// arrives just before the wait still ends it. Returns whether input is there.
bool wait_input(int ms) {
  sigset_t wake;
  sigset_t found;
  sigemptyset(&wake);
  sigaddset(&wake, SIGWINCH);
  sigaddset(&wake, SIGCONT);
  sigaddset(&wake, SIGTSTP);  // its handler asks for a redraw when the terminal comes back
  sigaddset(&wake, SIGINT);
  sigprocmask(SIG_BLOCK, &wake, &found);
  timespec limit{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000L};
  bool ready = false;
  for (;;) {
    if (signals::interrupt_pending()) break;
    if (signals::redraw_pending()) present();
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int n = ::ppoll(&p, 1, ms == kForever ? nullptr : &limit, &found);
    if (n > 0 || (n < 0 && errno != EINTR)) {
      ready = true;  // a hang-up or failure shows up in the read
      break;
    }
    if (n == 0) break;
    // A signal: the loop redraws or stops for Ctrl+Break. A time-limited wait
    // starts its limit again, which only lengthens a wait of a few milliseconds.
  }
  sigprocmask(SIG_SETMASK, &found, nullptr);
  return ready;
}

bool readable_now() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

// One byte from standard input: 0..255, or -1 when it is gone.
int read_byte() {
  ConsoleState& s = state();
  for (;;) {
    unsigned char b = 0;
    ssize_t n = ::read(STDIN_FILENO, &b, 1);
    if (n == 1 && s.line_mode_bytes > 0) {
      --s.line_mode_bytes;
      if (b == '\n') b = '\r';  // an Enter the kernel translated before raw mode
    }
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

Taken key_taken(KeyWord w) {
  return Taken{Take::kKey, key_event(w)};
}

// A redirected input: each byte is a key with that code; a line feed and a zero
// byte are no key.
Taken take_input_byte() {
  int b = read_input_byte();
  if (b == kInterrupted) {
    signals::take_interrupt();
    return Taken{Take::kKey, {KeyKind::kBreak, 0}};
  }
  if (b < 0) return Taken{Take::kEnd, {}};
  if (b == '\n' || b == 0) return Taken{Take::kKey, {}};
  return Taken{Take::kKey, {KeyKind::kCharacter, static_cast<std::uint8_t>(b)}};
}
}  // namespace

int read_input_byte() {
  for (;;) {
    if (signals::interrupt_pending()) return kInterrupted;
    if (readable_now()) return read_byte();
    // A pipe with nothing in it yet: the display is brought up to date first.
    present();
    if (wait_input(kForever)) return read_byte();
  }
}

Taken take_key(bool wait) {
  ConsoleState& s = state();
  if (!s.keys) return take_input_byte();
  KeyDecoder& keys = *s.keys;
  KeyDecoder::Result r = keys.decode();
  for (;;) {
    if (r.answer == KeyDecoder::Answer::kKey) return key_taken(r.key);
    if (signals::take_interrupt()) return key_taken(kBreakWord);
    if (r.answer == KeyDecoder::Answer::kNotKey) {
      r = keys.decode();
      continue;
    }
    if (keys.pending()) {
      // A sequence has begun: its next byte comes at once or not at all.
      if (!wait_input(KeyDecoder::kGapMs)) {
        r = keys.timeout();
        continue;
      }
    } else if (!readable_now()) {
      if (!wait) return Taken{Take::kNoKey, {}};
      present();
      if (!wait_input(kForever)) continue;  // Ctrl+Break
    }
    int b = read_byte();
    if (b < 0) return Taken{Take::kEnd, {}};
    r = keys.feed(static_cast<std::uint8_t>(b));
  }
}

bool key_waiting() {
  ConsoleState& s = state();
  if (!s.keys) return false;
  return s.keys->pending() || signals::interrupt_pending() || readable_now();
}

void discard_typed_ahead() {
  ConsoleState& s = state();
  if (!s.stdin_console) return;  // a redirected input keeps what it holds
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  s.line_mode_bytes = 0;
  if (s.keys) s.keys->clear();
  signals::take_interrupt();
}

}  // namespace console::keyboard
