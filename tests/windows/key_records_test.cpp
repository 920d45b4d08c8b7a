// Key input records, as a Windows console delivers them, and the PC's key words for them:
// characters with their key's scan code, the enhanced keyboard's extended keys with Shift,
// Ctrl and Alt, the grey keys' E0h mark, the numeric keypad with and without NumLock,
// AltGr, code page 437, and the keys that deliver nothing.
#include "console/terminal/windows/key_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using console::core::KeyWord;
using console::terminal::windows::key_word;

struct Case {
  const char* what;
  WORD vk;
  WORD scan;
  wchar_t ch;
  DWORD state;
  std::optional<KeyWord> want;
  BOOL down = TRUE;
};

constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;
constexpr DWORD kGrey = ENHANCED_KEY;
constexpr DWORD kNumLock = NUMLOCK_ON;
constexpr KeyWord w(unsigned ch, unsigned scan) {
  return KeyWord{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
}

const Case kCases[] = {
    // Characters, with the scan code of the key that typed them.
    {"a", 'A', 0x1E, L'a', 0, w(0x61, 0x1E)},
    {"Shift+A", 'A', 0x1E, L'A', kShift, w(0x41, 0x1E)},
    {"5", '5', 0x06, L'5', 0, w(0x35, 0x06)},
    {"Enter", VK_RETURN, 0x1C, L'\r', 0, w(0x0D, 0x1C)},
    {"Enter of the keypad", VK_RETURN, 0x1C, L'\r', kGrey, w(0x0D, 0xE0)},
    {"Ctrl+Enter", VK_RETURN, 0x1C, L'\n', kCtrl, w(0x0A, 0x1C)},
    {"Esc", VK_ESCAPE, 0x01, 0x1B, 0, w(0x1B, 0x01)},
    {"Esc from a console that gives it no character", VK_ESCAPE, 0x01, 0, 0, w(0x1B, 0x01)},
    {"Enter from a console that gives it no character", VK_RETURN, 0x1C, 0, 0, w(0x0D, 0x1C)},
    {"Backspace", VK_BACK, 0x0E, 0x08, 0, w(0x08, 0x0E)},
    {"Ctrl+Backspace", VK_BACK, 0x0E, 0x7F, kCtrl, w(0x7F, 0x0E)},
    {"Tab", VK_TAB, 0x0F, L'\t', 0, w(0x09, 0x0F)},
    {"Ctrl+C, a key while input is not processed", 'C', 0x2E, 0x03, kCtrl, w(0x03, 0x2E)},
    {"Ctrl+T", 'T', 0x14, 0x14, kCtrl, w(0x14, 0x14)},
    {"Ctrl+]", VK_OEM_6, 0x1B, 0x1D, kCtrl, w(0x1D, 0x1B)},
    {"Ctrl+6 is Ctrl+^", '6', 0x07, 0, kCtrl, w(0x1E, 0x07)},
    {"Ctrl+- is Ctrl+_", VK_OEM_MINUS, 0x0C, 0, kCtrl, w(0x1F, 0x0C)},
    {"Space", VK_SPACE, 0x39, L' ', 0, w(0x20, 0x39)},
    // Code page 437.
    {"e acute", VK_OEM_2, 0x35, 0x00E9, 0, w(0x82, 0x35)},
    {"u umlaut", VK_OEM_1, 0x1A, 0x00FC, 0, w(0x81, 0x1A)},
    {"the euro sign, which code page 437 lacks", 'E', 0x12, 0x20AC,
     LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED, std::nullopt},
    {"AltGr+Q on a German keyboard", 'Q', 0x10, L'@', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED,
     w(0x40, 0x10)},
    // Extended keys of the enhanced keyboard.
    {"Shift+Tab", VK_TAB, 0x0F, 0, kShift, w(0, 0x0F)},
    {"Ctrl+Tab", VK_TAB, 0x0F, 0, kCtrl, w(0, 0x94)},
    {"Alt+Tab", VK_TAB, 0x0F, 0, kAlt, w(0, 0xA5)},
    {"Ctrl+2", '2', 0x03, 0, kCtrl, w(0, 0x03)},
    {"Ctrl+Space", VK_SPACE, 0x39, L' ', kCtrl, w(0, 0x03)},
    {"F1", VK_F1, 0x3B, 0, 0, w(0, 0x3B)},
    {"Shift+F1", VK_F1, 0x3B, 0, kShift, w(0, 0x54)},
    {"Ctrl+F1", VK_F1, 0x3B, 0, kCtrl, w(0, 0x5E)},
    {"Alt+F1", VK_F1, 0x3B, 0, kAlt, w(0, 0x68)},
    {"F10", VK_F10, 0x44, 0, 0, w(0, 0x44)},
    {"F11", VK_F11, 0x57, 0, 0, w(0, 0x85)},
    {"F12", VK_F12, 0x58, 0, 0, w(0, 0x86)},
    {"Shift+F12", VK_F12, 0x58, 0, kShift, w(0, 0x88)},
    {"Ctrl+F11", VK_F11, 0x57, 0, kCtrl, w(0, 0x89)},
    {"Alt+F12", VK_F12, 0x58, 0, kAlt, w(0, 0x8C)},
    {"Home, grey", VK_HOME, 0x47, 0, kGrey, w(0xE0, 0x47)},
    {"Home of the keypad, NumLock off", VK_HOME, 0x47, 0, 0, w(0, 0x47)},
    {"7 of the keypad, NumLock on", VK_NUMPAD7, 0x47, L'7', kNumLock, w(0x37, 0x47)},
    {"Del of the keypad, NumLock on", VK_DECIMAL, 0x53, L'.', kNumLock, w(0x2E, 0x53)},
    {"Shift+Home of the keypad, NumLock off: its digit", VK_HOME, 0x47, L'7', kShift,
     w(0x37, 0x47)},
    {"End, grey", VK_END, 0x4F, 0, kGrey, w(0xE0, 0x4F)},
    {"Left, grey", VK_LEFT, 0x4B, 0, kGrey, w(0xE0, 0x4B)},
    {"Right of the keypad", VK_RIGHT, 0x4D, 0, 0, w(0, 0x4D)},
    {"Up, grey", VK_UP, 0x48, 0, kGrey, w(0xE0, 0x48)},
    {"Down, grey", VK_DOWN, 0x50, 0, kGrey, w(0xE0, 0x50)},
    {"PgUp, grey", VK_PRIOR, 0x49, 0, kGrey, w(0xE0, 0x49)},
    {"PgDn, grey", VK_NEXT, 0x51, 0, kGrey, w(0xE0, 0x51)},
    {"Ins, grey", VK_INSERT, 0x52, 0, kGrey, w(0xE0, 0x52)},
    {"Del, grey", VK_DELETE, 0x53, 0, kGrey, w(0xE0, 0x53)},
    {"Shift+Del, grey", VK_DELETE, 0x53, 0, kGrey | kShift, w(0xE0, 0x53)},
    {"Ctrl+Left, grey", VK_LEFT, 0x4B, 0, kGrey | kCtrl, w(0xE0, 0x73)},
    {"Ctrl+Right of the keypad", VK_RIGHT, 0x4D, 0, kCtrl, w(0, 0x74)},
    {"Ctrl+End, grey", VK_END, 0x4F, 0, kGrey | kCtrl, w(0xE0, 0x75)},
    {"Ctrl+Home, grey", VK_HOME, 0x47, 0, kGrey | kCtrl, w(0xE0, 0x77)},
    {"Ctrl+PgDn, grey", VK_NEXT, 0x51, 0, kGrey | kCtrl, w(0xE0, 0x76)},
    {"Ctrl+PgUp, grey", VK_PRIOR, 0x49, 0, kGrey | kCtrl, w(0xE0, 0x84)},
    {"Alt+Left, grey", VK_LEFT, 0x4B, 0, kGrey | kAlt, w(0, 0x9B)},
    // Alt with a letter, a digit, - and =, and other keys.
    {"Alt+A", 'A', 0x1E, L'a', kAlt, w(0, 0x1E)},
    {"Alt+Shift+X", 'X', 0x2D, L'X', kAlt | kShift, w(0, 0x2D)},
    {"Alt+Q, right Alt alone", 'Q', 0x10, L'q', RIGHT_ALT_PRESSED, w(0, 0x10)},
    {"Alt+1", '1', 0x02, L'1', kAlt, w(0, 0x78)},
    {"Alt+9", '9', 0x0A, L'9', kAlt, w(0, 0x80)},
    {"Alt+0", '0', 0x0B, L'0', kAlt, w(0, 0x81)},
    {"Alt+-", VK_OEM_MINUS, 0x0C, L'-', kAlt, w(0, 0x82)},
    {"Alt+=", VK_OEM_PLUS, 0x0D, L'=', kAlt, w(0, 0x83)},
    {"Alt+Enter", VK_RETURN, 0x1C, L'\r', kAlt, w(0, 0x1C)},
    {"Alt+Space is a blank", VK_SPACE, 0x39, L' ', kAlt, w(0x20, 0)},
    // Nothing.
    {"Shift alone", VK_SHIFT, 0x2A, 0, kShift, std::nullopt},
    {"Ctrl alone", VK_CONTROL, 0x1D, 0, kCtrl, std::nullopt},
    {"Alt alone", VK_MENU, 0x38, 0, kAlt, std::nullopt},
    {"Caps Lock", VK_CAPITAL, 0x3A, 0, 0, std::nullopt},
    {"the Windows key", VK_LWIN, 0x5B, 0, kGrey, std::nullopt},
    {"Ctrl+Break, which the console's event stands for", VK_CANCEL, 0x46, 0, kCtrl | kGrey,
     std::nullopt},
    {"a released", 'A', 0x1E, L'a', 0, std::nullopt, FALSE},
    // Alt and a code on the keypad: the character comes as Alt is let go, with no scan code.
    {"Alt+130 on the keypad, as Alt is let go", VK_MENU, 0x38, 0x00E9, 0, w(0x82, 0), FALSE},
};

TEST(KeyRecords, GiveThePcKeyWords) {
  for (const Case& c : kCases) {
    KEY_EVENT_RECORD r{};
    r.bKeyDown = c.down;
    r.wRepeatCount = 1;
    r.wVirtualKeyCode = c.vk;
    r.wVirtualScanCode = c.scan;
    r.uChar.UnicodeChar = c.ch;
    r.dwControlKeyState = c.state;
    std::optional<KeyWord> got = key_word(r);
    auto show = [](std::optional<KeyWord> k) {
      if (!k) return std::string("none");
      char text[16];
      std::snprintf(text, sizeof text, "%02X%02X", k->scan, k->ch);
      return std::string(text);
    };
    EXPECT_EQ(show(got), show(c.want)) << c.what;
  }
}

// Mouse records: the primary button's press alone, where it is on the screen (the window's
// top-left cell is the screen's row 1, column 1).
TEST(MouseRecords, OnlyThePrimaryButtonsPressCounts) {
  using console::core::PointerEvent;
  using console::terminal::windows::press_of;
  const COORD origin{0, 100};  // the window shows the buffer from its row 100 on
  auto record = [](DWORD buttons, DWORD flags, SHORT x, SHORT y) {
    MOUSE_EVENT_RECORD m{};
    m.dwButtonState = buttons;
    m.dwEventFlags = flags;
    m.dwMousePosition = COORD{x, y};
    return m;
  };
  std::optional<PointerEvent> press =
      press_of(record(FROM_LEFT_1ST_BUTTON_PRESSED, 0, 3, 104), 0, origin);
  ASSERT_TRUE(press.has_value());
  EXPECT_EQ(press->row, 5);
  EXPECT_EQ(press->col, 4);
  EXPECT_TRUE(press->press);
  EXPECT_EQ(press->button, console::core::PointerButton::kPrimary);
  // Its release, a move with it held, a second press of a double click, the right button,
  // the wheel, and a record while it is held already: nothing.
  EXPECT_FALSE(press_of(record(0, 0, 3, 104), FROM_LEFT_1ST_BUTTON_PRESSED, origin));
  EXPECT_FALSE(press_of(record(FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED, 4, 104),
                        FROM_LEFT_1ST_BUTTON_PRESSED, origin));
  EXPECT_FALSE(press_of(record(FROM_LEFT_1ST_BUTTON_PRESSED, DOUBLE_CLICK, 3, 104), 0, origin));
  EXPECT_FALSE(press_of(record(RIGHTMOST_BUTTON_PRESSED, 0, 3, 104), 0, origin));
  EXPECT_FALSE(press_of(record(0x00780000, MOUSE_WHEELED, 3, 104), 0, origin));
  EXPECT_FALSE(press_of(record(FROM_LEFT_1ST_BUTTON_PRESSED | RIGHTMOST_BUTTON_PRESSED, 0, 3, 104),
                        FROM_LEFT_1ST_BUTTON_PRESSED, origin));
}

// The grey keys' mark is the enhanced service's: the console takes E047 as Home, as 0047.
TEST(KeyRecords, GreyKeysAreTheExtendedKeys) {
  KEY_EVENT_RECORD r{};
  r.bKeyDown = TRUE;
  r.wVirtualKeyCode = VK_HOME;
  r.wVirtualScanCode = 0x47;
  r.dwControlKeyState = ENHANCED_KEY;
  console::core::KeyEvent e = console::core::key_event(*key_word(r));
  EXPECT_EQ(e.kind, console::core::KeyKind::kExtended);
  EXPECT_EQ(e.code, 0x47);
}

}  // namespace
