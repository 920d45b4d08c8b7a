// Keys from the terminal through the decoder, one byte read at a time, so that keys
// typed ahead of a hand-over stay in the terminal for the next program.
#include "console/keyboard.h"

#include "console/terminal/key_input.h"
#include "console/terminal/signals.h"

namespace console {

namespace key_input = terminal::key_input;
namespace signals = terminal::signals;
using core::KeyDecoder;
using core::KeyEvent;
using core::KeyKind;
using key_input::Woken;

Keyboard::Keyboard() {
  key_input::InputStart start = key_input::take_over();
  from_terminal_ = start.terminal;
  enter_as_line_feed_ = start.enter_as_line_feed;
  key_words_ = from_terminal_ && key_input::delivers_key_words();
}

void Keyboard::decode_with(std::vector<core::KeyString> keys, bool utf8) {
  if (from_terminal_ && !key_words_) decoder_.emplace(std::move(keys), utf8);
}

int Keyboard::read_byte() {
  int b = key_input::read_byte();
  if (b >= 0 && enter_as_line_feed_ > 0) {
    --enter_as_line_feed_;
    if (b == '\n') b = '\r';  // an Enter typed before raw mode
  }
  return b;
}

// A redirected input: each byte is a key with that code; a line feed and a zero byte are
// no key to the line editor, but poll_key gives them as they are.
Taken Keyboard::take_input_byte(bool wait) {
  for (;;) {
    if (signals::take_interrupt()) return Taken{Take::kKey, {KeyKind::kBreak, 0}};
    if (key_input::readable_now()) break;
    if (!wait) return Taken{Take::kNoKey, {}};
    // Input, or a Ctrl+Break: the loop looks again.
    if (key_input::wait_input(key_input::kForever) == Woken::kRedraw)
      return Taken{Take::kRedraw, {}};
  }
  int b = read_byte();
  if (b < 0) return Taken{Take::kEnd, {}};
  if (b == '\n' || b == 0) return Taken{Take::kKey, {KeyKind::kNone, static_cast<std::uint8_t>(b)}};
  return Taken{Take::kKey, {KeyKind::kCharacter, static_cast<std::uint8_t>(b)}};
}

// A console's key words and presses, as they come.
Taken Keyboard::take_key_word(bool wait) {
  for (;;) {
    if (signals::take_interrupt()) return Taken{Take::kKey, core::key_event(core::kBreakWord)};
    key_input::KeyInput in = key_input::take_key_word();
    if (in.kind == key_input::KeyInput::Kind::kKey)
      return Taken{Take::kKey, core::key_event(in.key)};
    if (in.kind == key_input::KeyInput::Kind::kPointer) return Taken{in.pointer};
    if (!wait) return Taken{Take::kNoKey, {}};
    if (key_input::wait_input(key_input::kForever) == Woken::kRedraw)
      return Taken{Take::kRedraw, {}};
  }
}

Taken Keyboard::take(bool wait) {
  if (key_words_) return take_key_word(wait);
  if (!decoder_) return take_input_byte(wait);
  KeyDecoder& keys = *decoder_;
  KeyDecoder::Result r = keys.decode();
  for (;;) {
    if (r.answer == KeyDecoder::Answer::kKey) return Taken{Take::kKey, core::key_event(r.key)};
    if (r.answer == KeyDecoder::Answer::kPointer) return Taken{r.pointer};
    if (signals::take_interrupt()) return Taken{Take::kKey, core::key_event(core::kBreakWord)};
    if (r.answer == KeyDecoder::Answer::kNotKey) {
      r = keys.decode();
      continue;
    }
    if (keys.pending()) {
      // A sequence has begun: its next byte comes at once or not at all.
      Woken w = key_input::wait_input(KeyDecoder::kGapMs);
      if (w == Woken::kRedraw) return Taken{Take::kRedraw, {}};
      if (w != Woken::kInput) {
        if (w == Woken::kTimeout) r = keys.timeout();
        continue;
      }
    } else if (!key_input::readable_now()) {
      if (!wait) return Taken{Take::kNoKey, {}};
      Woken w = key_input::wait_input(key_input::kForever);
      if (w == Woken::kRedraw) return Taken{Take::kRedraw, {}};
      if (w != Woken::kInput) continue;  // Ctrl+Break
    }
    int b = read_byte();
    if (b < 0) return Taken{Take::kEnd, {}};
    r = keys.feed(static_cast<std::uint8_t>(b));
  }
}

bool Keyboard::key_waiting() const {
  if (key_words_) return signals::interrupt_pending() || key_input::readable_now();
  if (!decoder_) return false;
  return decoder_->pending() || signals::interrupt_pending() || key_input::readable_now();
}

void Keyboard::discard_typed_ahead() {
  if (!from_terminal_) return;
  key_input::discard_typed_ahead();
  enter_as_line_feed_ = 0;
  if (decoder_) decoder_->clear();
  signals::take_interrupt();
}

}  // namespace console
