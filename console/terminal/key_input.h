// What is typed, as the console needs it: standard input taken over, read one byte at a
// time (or, from a console that delivers them, a key word at a time), and waited for
// without using the processor, from a terminal or a redirected file or pipe alike.
#pragma once

#include <cstdint>

#include "console/core/key_event.h"
#include "console/core/pointer.h"

namespace console::terminal::key_input {

// What taking standard input over found.
struct InputStart {
  // Standard input is a terminal, now sending every key as it is typed.
  bool terminal = false;
  // Keys typed before that (during a hand-over, say) went through line mode, which
  // delivers Enter as a line feed: in this many bytes still to be read, a line feed is
  // an Enter.
  int enter_as_line_feed = 0;
};

// With standard input a terminal, switches it to raw mode at once, so that as few keys
// as possible go through line mode; its modes as found come back at every way out.
InputStart take_over();

// Why a wait for input ended.
enum class Woken : std::uint8_t {
  kInput,      // something can be read (or the input is gone: the read tells)
  kTimeout,    // the time given passed first
  kRedraw,     // a resize, or a continue after a stop, wants the screen drawn again
  kInterrupt,  // Ctrl+Break
};

inline constexpr int kForever = -1;

// Blocks until standard input has something to read, a notice wants attention, or `ms`
// milliseconds pass. A notice that came before the call ends it at once; its flag is
// left for its owner to take.
Woken wait_input(int ms);

// Whether standard input has a byte to read right now.
bool readable_now();

// One byte from standard input: 0..255, or -1 when it is gone (its end, a hang-up).
int read_byte();

// Throws away what has been typed and not yet read (a terminal only).
void discard_typed_ahead();

// Where the keyboard is a console that delivers its keys as key words and its clicks as
// presses (a Windows console's input records) rather than as bytes to decode: whether it
// does, and the next of them.
bool delivers_key_words();

struct KeyInput {
  enum class Kind : std::uint8_t { kNone, kKey, kPointer };
  Kind kind = Kind::kNone;
  core::KeyWord key;
  core::PointerEvent pointer;
};
// The next key word or press, without waiting for one: kNone when none is waiting.
KeyInput take_key_word();

}  // namespace console::terminal::key_input
