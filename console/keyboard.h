// Taking keys: decoded from the terminal, or the bytes of a redirected standard input.
// The keyboard never draws; a wait that a resize or a continue ends says so, and the
// caller draws.
#pragma once

#include <optional>
#include <vector>

#include "console/core/key_decoder.h"
#include "console/core/key_event.h"
#include "console/core/pointer.h"

namespace console {

enum class Take : std::uint8_t {
  kKey,      // `key` was taken (it may be a key word that is no key: KeyKind::kNone)
  kNoKey,    // nothing is waiting (only when not told to wait)
  kRedraw,   // a resize or a continue came while waiting: the screen wants drawing
  kEnd,      // the input is gone: a redirected input ended, or the terminal hung up
  kPointer,  // the terminal reported the mouse: `pointer` says what it did
};

struct Taken {
  Taken() = default;
  Taken(Take w, core::KeyEvent k = {}) : what(w), key(k) {}
  explicit Taken(const core::PointerEvent& p) : what(Take::kPointer), pointer(p) {}

  Take what = Take::kNoKey;
  core::KeyEvent key;
  core::PointerEvent pointer;
};

class Keyboard {
 public:
  // With standard input a terminal, puts it in raw mode at once, so that as few keys
  // as possible go through line mode.
  Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Standard input is a terminal: keys are decoded from the bytes it sends (or taken as
  // the key words a console delivers). Otherwise each byte of the redirected input is a
  // key.
  bool from_terminal() const { return from_terminal_; }
  // The terminal's key strings, once its description is loaded.
  void decode_with(std::vector<core::KeyString> keys, bool utf8);

  // The next key. Without `wait`, kNoKey when none is waiting; with it, blocks until a
  // key, a mouse report, a redraw or the end comes. Ctrl+Break comes as KeyKind::kBreak.
  // A redirected input gives its next byte as a key (or its end).
  Taken take(bool wait);
  // Whether another key is already waiting (the line editor gathers typed characters
  // while this holds).
  bool key_waiting() const;
  // Typed-ahead keys are thrown away (a redirected input keeps what it holds).
  void discard_typed_ahead();

 private:
  int read_byte();
  Taken take_input_byte(bool wait);
  Taken take_key_word(bool wait);

  bool from_terminal_ = false;
  bool key_words_ = false;      // the keyboard delivers key words, not bytes to decode
  int enter_as_line_feed_ = 0;  // bytes typed before raw mode, still to be read
  std::optional<core::KeyDecoder> decoder_;
};

}  // namespace console
