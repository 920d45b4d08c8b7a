// The BIOS's key words from a console's key records: characters by the record's Unicode
// character mapped to code page 437 with the key's own scan code; extended keys by the
// virtual key and the Shift, Ctrl and Alt state, as the PC's enhanced keyboard gives them.
#include "console/terminal/windows/key_records.h"

#include <cstdint>

#include "console/core/cp437.h"
#include "console/core/key_decoder.h"

namespace console::terminal::windows {

namespace {

using core::KeyWord;
using core::PcKey;

// The keys the PC gives extended key words for, by their virtual key.
std::optional<PcKey> pc_key(WORD vk) {
  if (vk >= VK_F1 && vk <= VK_F12)
    return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + (vk - VK_F1));
  switch (vk) {
    case VK_HOME:
      return PcKey::kHome;
    case VK_UP:
      return PcKey::kUp;
    case VK_PRIOR:
      return PcKey::kPgUp;
    case VK_LEFT:
      return PcKey::kLeft;
    case VK_RIGHT:
      return PcKey::kRight;
    case VK_END:
      return PcKey::kEnd;
    case VK_DOWN:
      return PcKey::kDown;
    case VK_NEXT:
      return PcKey::kPgDn;
    case VK_INSERT:
      return PcKey::kIns;
    case VK_DELETE:
      return PcKey::kDel;
    default:
      return std::nullopt;
  }
}

// Keys that deliver no key word by themselves.
bool silent(WORD vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_PAUSE:
    case VK_CANCEL:  // Ctrl+Break: the console's own event
      return true;
    default:
      return false;
  }
}

std::uint8_t scan_of(const KEY_EVENT_RECORD& r) {
  return static_cast<std::uint8_t>(r.wVirtualScanCode & 0xFF);
}

// Alt with a key that is no extended key: the PC's Alt+digit and Alt+- and Alt+= have
// scan codes of their own (78h to 83h); Alt+Tab is A5h; every other key gives its own scan
// code with character 0, as Alt+letter does.
KeyWord alt_word(const KEY_EVENT_RECORD& r) {
  WORD vk = r.wVirtualKeyCode;
  if (vk >= '1' && vk <= '9')
    return core::extended_word(static_cast<std::uint8_t>(0x78 + (vk - '1')));
  switch (vk) {
    case '0':
      return core::extended_word(0x81);
    case VK_OEM_MINUS:
      return core::extended_word(0x82);
    case VK_OEM_PLUS:
      return core::extended_word(0x83);
    case VK_TAB:
      return core::extended_word(0xA5);
    case VK_SPACE:
      return core::character_word(' ');  // the PC's Alt+Space is a blank
    default:
      return core::extended_word(scan_of(r));
  }
}

// The record's character in code page 437, or none. Esc, Enter, Backspace and Tab are
// their control characters also from a console host that gives them none (wine's).
std::optional<std::uint8_t> character_of(const KEY_EVENT_RECORD& r) {
  char32_t u = r.uChar.UnicodeChar;
  if (u == 0) {
    switch (r.wVirtualKeyCode) {
      case VK_ESCAPE:
        return 0x1B;
      case VK_RETURN:
        return 0x0D;
      case VK_BACK:
        return 0x08;
      case VK_TAB:
        return 0x09;
      default:
        return std::nullopt;
    }
  }
  if (u < 0x80) return static_cast<std::uint8_t>(u);
  int c = core::unicode_to_cp437(u);
  if (c <= 0) return std::nullopt;
  return static_cast<std::uint8_t>(c);
}

}  // namespace

std::optional<KeyWord> key_word(const KEY_EVENT_RECORD& r) {
  const DWORD state = r.dwControlKeyState;
  const bool shift = (state & SHIFT_PRESSED) != 0;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const WORD vk = r.wVirtualKeyCode;

  if (!r.bKeyDown) {
    // A character typed as Alt and its code on the numeric keypad comes with Alt's release.
    if (vk == VK_MENU && r.uChar.UnicodeChar != 0) {
      if (std::optional<std::uint8_t> c = character_of(r)) return core::character_word(*c);
    }
    return std::nullopt;
  }
  if (silent(vk)) return std::nullopt;

  const unsigned mods =
      (shift ? core::kModShift : 0) | (ctrl ? core::kModCtrl : 0) | (alt ? core::kModAlt : 0);
  if (std::optional<PcKey> key = pc_key(vk)) {
    const bool function_key = vk >= VK_F1 && vk <= VK_F12;
    const bool grey = (state & ENHANCED_KEY) != 0;
    // Without NumLock the numeric keypad's keys are these keys too; with it (or Shift for
    // it) they type their digit or full stop, which the record carries as its character.
    const WCHAR typed = r.uChar.UnicodeChar;
    if (!function_key && !grey && ((typed >= '0' && typed <= '9') || typed == '.')) {
      return KeyWord{static_cast<std::uint8_t>(typed), scan_of(r)};
    }
    KeyWord w = core::pc_key_word(*key, mods);
    // The grey keys come with E0h in place of 0 but with Alt, the enhanced service's mark.
    if (grey && !function_key && !alt) w.ch = 0xE0;
    return w;
  }
  // Shift+Tab and Ctrl+Tab are extended keys; Alt+Tab is alt_word's.
  if (vk == VK_TAB && (shift || ctrl) && !alt) return core::pc_key_word(PcKey::kBackTab, mods);

  // AltGr (right Alt, which Windows reports with left Ctrl) types the character it shows.
  const bool alt_gr = (state & RIGHT_ALT_PRESSED) != 0 && (state & LEFT_CTRL_PRESSED) != 0 &&
                      r.uChar.UnicodeChar >= 0x20;
  if (alt && !alt_gr) return alt_word(r);

  // Ctrl+2 (and Ctrl+Space) give the extended key 03h, as byte 0 does on a terminal.
  if (ctrl && !alt_gr && (vk == '2' || vk == VK_SPACE)) return core::extended_word(0x03);
  // Ctrl+6 and Ctrl+- are Ctrl+^ and Ctrl+_ on the PC, whatever the layout puts there.
  if (ctrl && !alt_gr && vk == '6') return KeyWord{0x1E, scan_of(r)};
  if (ctrl && !alt_gr && vk == VK_OEM_MINUS) return KeyWord{0x1F, scan_of(r)};
  // Ctrl+Enter is a line feed, and Ctrl+Backspace DEL.
  if (ctrl && vk == VK_RETURN) return KeyWord{0x0A, scan_of(r)};
  if (ctrl && vk == VK_BACK) return KeyWord{0x7F, scan_of(r)};

  std::optional<std::uint8_t> c = character_of(r);
  if (!c) return std::nullopt;
  std::uint8_t scan = scan_of(r);
  // The Enter and full stop of the numeric keypad, grey on the enhanced keyboard.
  if ((state & ENHANCED_KEY) != 0 && vk == VK_RETURN) scan = 0xE0;
  return KeyWord{*c, scan};
}

std::optional<core::PointerEvent> press_of(const MOUSE_EVENT_RECORD& r, DWORD held, COORD origin) {
  constexpr DWORD kPrimary = FROM_LEFT_1ST_BUTTON_PRESSED;
  if (r.dwEventFlags != 0 || (r.dwButtonState & kPrimary) == 0 || (held & kPrimary) != 0)
    return std::nullopt;
  return core::PointerEvent{core::PointerButton::kPrimary, true, false,
                            r.dwMousePosition.Y - origin.Y + 1, r.dwMousePosition.X - origin.X + 1};
}

}  // namespace console::terminal::windows
