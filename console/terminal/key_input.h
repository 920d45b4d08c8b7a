// Reading what is typed, one byte at a time, and waiting for it without using the
// processor: from standard input, a terminal or a redirected file or pipe alike.
#pragma once

#include <cstdint>

namespace console::terminal::key_input {

// Why a wait for input ended.
enum class Woken : std::uint8_t {
  kInput,      // something can be read (or the input is gone: the read tells)
  kTimeout,    // the time given passed first
  kRedraw,     // a resize or a continue after a stop wants the screen drawn again
  kInterrupt,  // SIGINT, which stands for Ctrl+Break
};

inline constexpr int kForever = -1;

// Blocks until standard input has something to read, a signal wants attention, or `ms`
// milliseconds pass. A signal that arrived before the call ends it at once; the signal's
// flag is left for its owner to take.
Woken wait_input(int ms);

// Whether standard input has a byte to read right now.
bool readable_now();

// One byte from standard input: 0..255, or -1 when it is gone (its end, a hang-up).
int read_byte();

// Throws away what has been typed and not yet read (a terminal only).
void discard_typed_ahead();

}  // namespace console::terminal::key_input
