// Terminal input bytes decoded into PC key words, one byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/core/key_event.h"
#include "console/core/pointer.h"

namespace console::core {

// The keys of the PC enhanced keyboard that terminals send as sequences.
// clang-format off
enum class PcKey : std::uint8_t {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel,
  kBackTab,  // Shift+Tab
};
// clang-format on

// The bytes one key sends on this terminal, and the key word it stands for.
struct KeyString {
  std::string bytes;
  KeyWord key;
};

// Modifier bits, numbered as in xterm's modifier parameter (its value minus one).
inline constexpr unsigned kModShift = 1;
inline constexpr unsigned kModAlt = 2;
inline constexpr unsigned kModCtrl = 4;
inline constexpr unsigned kModMeta = 8;  // no PC key: taken as Alt

// The key word the PC gives for `key` with `modifiers` held. Only one modifier counts:
// Alt wins over Ctrl, Ctrl over Shift.
KeyWord pc_key_word(PcKey key, unsigned modifiers);

// Decodes what the terminal sends for keys. The caller reads one byte at a time and feeds
// it; the decoder never reads. Answers:
//   kNeedMore: read another byte; while pending() the bytes so far are a started sequence,
//              so wait at most kGapMs for it and call timeout() if none comes.
//   kKey:      `key` is a key word made of the first `used` pending bytes; bytes left over
//              stay pending and decode() takes them next.
//   kNotKey:   the first `used` pending bytes name no key and were dropped whole.
//   kPointer:  the first `used` pending bytes are a mouse report: `pointer` says what of.
class KeyDecoder {
 public:
  static constexpr int kGapMs = 30;  // the bytes of one key arrive closer together than this

  // terminal_keys come before the built-in sequences; under utf8, bytes from 80h on are
  // UTF-8 and become code page 437 characters.
  KeyDecoder(std::vector<KeyString> terminal_keys, bool utf8);

  enum class Answer : std::uint8_t { kNeedMore, kKey, kNotKey, kPointer };
  struct Result {
    Answer answer;
    KeyWord key;
    std::size_t used;
    PointerEvent pointer{};
  };

  Result feed(std::uint8_t byte);  // adds a byte just read and decodes the pending bytes
  Result timeout();                // no further byte came within kGapMs: settle what is pending
  Result decode();                 // decode what is still pending without new input
  bool pending() const;            // bytes are waiting inside the decoder
  void clear();                    // typed-ahead keys are discarded

 private:
  Result settle(bool at_timeout);

  std::vector<KeyString> terminal_keys_;
  bool utf8_;
  std::string pending_;    // bytes read and not yet decoded
  bool skipping_ = false;  // the rest of an overlong sequence is still arriving
};

}  // namespace console::core
