// Keys as the keyboard delivers them (key words) and as input takes them (key events).
#pragma once

#include <cstdint>
#include <string>

namespace console::core {

// One key press: a character code and a scan code. A character code other than 0
// is a character; 0 marks an extended key named by its scan code; 0000h is break.
struct KeyWord {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyWord&, const KeyWord&) = default;
};

inline constexpr KeyWord kBreakWord{0, 0};
inline constexpr KeyWord character_word(std::uint8_t c) {
  return KeyWord{c, 0};
}
inline constexpr KeyWord extended_word(std::uint8_t scan) {
  return KeyWord{0, scan};
}

enum class KeyKind : std::uint8_t {
  kNone,       // taken from the keyboard and dropped
  kCharacter,  // code 1..255
  kExtended,   // a listed extended key; code is its scan code
  kBreak,      // Ctrl+Break
};

struct KeyEvent {
  KeyKind kind = KeyKind::kNone;
  std::uint8_t code = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The groups of the extended keys the console knows; any other scan code is dropped.
enum class ExtendedGroup : std::uint8_t {
  kNotListed,
  kQuietFunction,  // F1..F12: the line editor ignores them without a bell
  kFunction,       // modified F11/F12 and Alt+letter: a bell in the line editor
  kEditing,        // cursor and editing keys the line editor acts on (some only ring)
  kOther,          // everything else listed: a bell in the line editor
};

ExtendedGroup extended_group(std::uint8_t scan);

// What a key word is. Code FDh is never a key; E0h and F0h with a scan code
// mark an extended key, as the enhanced keyboard service reports grey keys.
KeyEvent key_event(KeyWord w);

// The key as poll_key returns it: one character, or 0 and the scan code; empty for
// a key that is no key.
std::string poll_text(KeyEvent e);

}  // namespace console::core
