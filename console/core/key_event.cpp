// Which key words are keys, and the extended-key groups.
#include "console/core/key_event.h"

namespace console::core {

namespace {
// Key words become key events here: key_event separates break, extended keys and characters, asks
// extended_group whether a scan code is listed, and poll_text turns the event into bytes.
constexpr std::uint8_t kNotAKey = 0xFD;

bool in(std::uint8_t v, std::uint8_t lo, std::uint8_t hi) {
  return v >= lo && v <= hi;
}
}  // namespace

// No scan code belongs to two groups, so the order of the tests does not affect the answer.
ExtendedGroup extended_group(std::uint8_t scan) {
  if (in(scan, 0x3B, 0x44) || scan == 0x85 || scan == 0x86) return ExtendedGroup::kQuietFunction;
  if (in(scan, 0x87, 0x8C) || in(scan, 0x10, 0x19) || in(scan, 0x1E, 0x26) ||
      in(scan, 0x2C, 0x32)) {
    return ExtendedGroup::kFunction;
  }
  switch (scan) {
    case 0x47:
    case 0x4F:  // Home, End
    case 0x4B:
    case 0x4D:  // Left, Right
    case 0x73:
    case 0x74:  // Ctrl+Left, Ctrl+Right
    case 0x75:  // Ctrl+End
    case 0x52:
    case 0x53:  // Ins, Del
    case 0x48:
    case 0x50:  // Up, Down
    case 0x77:
    case 0x76:  // Ctrl+Home, Ctrl+PgDn
      return ExtendedGroup::kEditing;
    default:
      break;
  }
  if (scan == 0x03 || scan == 0x0F || scan == 0x49 || scan == 0x51 || in(scan, 0x54, 0x72) ||
      in(scan, 0x78, 0x84)) {
    return ExtendedGroup::kOther;
  }
  return ExtendedGroup::kNotListed;
}

KeyEvent key_event(KeyWord w) {
  // Tested first, since its zero character code would otherwise mark it as extended and scan code
  // 00h, being unlisted, would drop it.
  if (w == kBreakWord) return {KeyKind::kBreak, 0};
  // E0h with scan 48h is Up, but E0h with scan 0 stays character E0h.
  bool marked = w.ch == 0 || ((w.ch == 0xE0 || w.ch == 0xF0) && w.scan != 0);
  if (marked) {
    if (extended_group(w.scan) == ExtendedGroup::kNotListed) return {};
    return {KeyKind::kExtended, w.scan};
  }
  if (w.ch == kNotAKey) return {};
  return {KeyKind::kCharacter, w.ch};
}

std::string poll_text(KeyEvent e) {
  switch (e.kind) {
    case KeyKind::kCharacter:
      return std::string(1, static_cast<char>(e.code));
    case KeyKind::kExtended:
      // The braced list keeps the leading zero byte, so Up gives two bytes, 00h 48h.
      return std::string{'\0', static_cast<char>(e.code)};
    default:
      return {};
  }
}

}  // namespace console::core
