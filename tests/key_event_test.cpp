// Which key words are keys, and what poll_key returns for them.
#include "console/core/key_event.h"

#include <gtest/gtest.h>

#include <string>

namespace console::core {
namespace {

// Each row runs one key word through key_event, then poll_text, so the kind and the polled text
// are checked on the same event.
TEST(KeyEvent, PollTextOfKeyWords) {
  struct Case {
    const char* name;
    KeyWord word;
    KeyKind kind;
    // A std::string, because the text of an extended key begins with a zero byte: the rows give
    // the length 2 explicitly, as building from the bare literal would stop at that zero and leave
    // an empty text.
    std::string text;
  };
  using std::string;
  // The first byte alone does not decide the kind: E0h with scan code 48h must poll as 00h 48h,
  // just like Up, while E0h from character_word stays a one-byte character.
  const Case cases[] = {
      {"a", character_word('a'), KeyKind::kCharacter, "a"},
      {"Enter", character_word(13), KeyKind::kCharacter, "\r"},
      {"Esc", character_word(27), KeyKind::kCharacter, "\x1b"},
      {"Backspace", character_word(8), KeyKind::kCharacter, "\b"},
      {"Ctrl+C", character_word(3), KeyKind::kCharacter, "\x03"},
      {"F1", extended_word(0x3B), KeyKind::kExtended, string("\0\x3b", 2)},
      {"Up", extended_word(0x48), KeyKind::kExtended, string("\0\x48", 2)},
      {"Home", extended_word(0x47), KeyKind::kExtended, string("\0\x47", 2)},
      {"Right", extended_word(0x4D), KeyKind::kExtended, string("\0\x4d", 2)},
      {"Del", extended_word(0x53), KeyKind::kExtended, string("\0\x53", 2)},
      {"Alt+A", extended_word(0x1E), KeyKind::kExtended, string("\0\x1e", 2)},
      {"Ctrl+2", extended_word(0x03), KeyKind::kExtended, string("\0\x03", 2)},
      {"Ctrl+PgUp", extended_word(0x84), KeyKind::kExtended, string("\0\x84", 2)},
      {"grey Up marked E0h", KeyWord{0xE0, 0x48}, KeyKind::kExtended, string("\0\x48", 2)},
      {"grey Up marked F0h", KeyWord{0xF0, 0x48}, KeyKind::kExtended, string("\0\x48", 2)},
      {"alpha typed (E0h, no scan code)", character_word(0xE0), KeyKind::kCharacter, "\xe0"},
      {"code FDh is no key", character_word(0xFD), KeyKind::kNone, ""},
      {"Ctrl+Up is not listed", extended_word(0x8D), KeyKind::kNone, ""},
      {"Alt+Backspace is not listed", extended_word(0x0E), KeyKind::kNone, ""},
      {"Ctrl+Break", kBreakWord, KeyKind::kBreak, ""},
  };
  for (const Case& c : cases) {
    KeyEvent e = key_event(c.word);
    // The kind needs its own check, since dropped words and Ctrl+Break both poll as empty text.
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_EQ(poll_text(e), c.text) << c.name;
  }
}

TEST(KeyEvent, ExtendedGroupsCoverTheTable) {
  struct Range {
    int from;
    int to;
    ExtendedGroup group;
  };
  // Both ends of a range are included, and the ranges must not overlap, or a code would be counted
  // twice below.
  const Range listed[] = {
      {0x3B, 0x44, ExtendedGroup::kQuietFunction}, {0x85, 0x86, ExtendedGroup::kQuietFunction},
      {0x87, 0x8C, ExtendedGroup::kFunction},      {0x10, 0x19, ExtendedGroup::kFunction},
      {0x1E, 0x26, ExtendedGroup::kFunction},      {0x2C, 0x32, ExtendedGroup::kFunction},
      {0x47, 0x48, ExtendedGroup::kEditing},       {0x4B, 0x4B, ExtendedGroup::kEditing},
      {0x4D, 0x4D, ExtendedGroup::kEditing},       {0x4F, 0x50, ExtendedGroup::kEditing},
      {0x52, 0x53, ExtendedGroup::kEditing},       {0x73, 0x77, ExtendedGroup::kEditing},
      {0x03, 0x03, ExtendedGroup::kOther},         {0x0F, 0x0F, ExtendedGroup::kOther},
      {0x49, 0x49, ExtendedGroup::kOther},         {0x51, 0x51, ExtendedGroup::kOther},
      {0x54, 0x72, ExtendedGroup::kOther},         {0x78, 0x84, ExtendedGroup::kOther},
  };
  int count = 0;
  for (const Range& r : listed) {
    for (int scan = r.from; scan <= r.to; ++scan, ++count) {
      EXPECT_EQ(extended_group(static_cast<std::uint8_t>(scan)), r.group) << std::hex << scan;
    }
  }
  // Everything else is dropped.
  int not_listed = 0;
  // The counter is an int because a std::uint8_t would wrap from FFh to 0 and the loop would never
  // end.
  for (int scan = 0; scan <= 0xFF; ++scan) {
    if (extended_group(static_cast<std::uint8_t>(scan)) == ExtendedGroup::kNotListed) ++not_listed;
  }
  // The ranges hold 105 codes, so 151 must be unlisted; a code given a group but absent from the
  // ranges makes the sum fall short of 256.
  EXPECT_EQ(count + not_listed, 256);
}

}  // namespace
}  // namespace console::core
