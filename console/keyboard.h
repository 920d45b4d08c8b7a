// Taking keys: decoded from the terminal, or bytes of a redirected standard input,
// and waiting for them without using the processor.
#pragma once

#include "console/key_event.h"

namespace console::keyboard {

enum class Take : std::uint8_t {
  kKey,    // `key` was taken (it may be a key word that is no key: KeyKind::kNone)
  kNoKey,  // nothing is waiting (only when not told to wait)
  kEnd,    // the input is gone: a redirected input ended, or the terminal hung up
};

struct Taken {
  Take what = Take::kNoKey;
  KeyEvent key;
};

// The next key. With `wait` the display is brought up to date and the call blocks
// until a key comes; without it, kNoKey when no key is waiting. Ctrl+Break comes
// as KeyKind::kBreak. A redirected input always gives its next byte (or its end).
Taken take_key(bool wait);

// Whether another key is already waiting (the line editor gathers typed
// characters while this holds).
bool key_waiting();

// Typed-ahead keys are thrown away.
void discard_typed_ahead();

// One byte of a redirected standard input; -1 at its end; kInterrupted when a
// Ctrl+Break is waiting (it is left for the caller to take or drop).
inline constexpr int kInterrupted = -2;
int read_input_byte();

}  // namespace console::keyboard
