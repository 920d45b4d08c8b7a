// What a press picks.
#include "console/core/pointer.h"

namespace console::core {

namespace {

// The button field, as both forms have it: the low two bits name the button, 4, 8 and 16
// the modifiers held (not told apart here), 32 a move, 64 the wheel, 128 the extra buttons.
constexpr int kLowBits = 3;
constexpr int kMotion = 32;
constexpr int kWheel = 64;
constexpr int kExtra = 128;
constexpr int kNoButton = 3;  // a move with no button held; in X10 also a release

PointerButton button_of(int field) {
  const int low = field & kLowBits;
  if ((field & kExtra) != 0) return PointerButton::kOther;
  if ((field & kWheel) != 0) {
    if (low == 0) return PointerButton::kWheelUp;
    if (low == 1) return PointerButton::kWheelDown;
    return PointerButton::kOther;
  }
  switch (low) {
    case 0:
      return PointerButton::kPrimary;
    case 1:
      return PointerButton::kMiddle;
    case 2:
      return PointerButton::kSecondary;
    default:
      return PointerButton::kUnknown;
  }
}

constexpr int kX10Offset = 32;

}  // namespace

std::optional<PointerEvent> sgr_report(int button, int col, int row, bool release) {
  if (button < 0 || col < 1 || row < 1) return std::nullopt;
  PointerEvent e;
  e.button = button_of(button);
  e.press = !release;
  e.motion = (button & kMotion) != 0;
  e.row = row;
  e.col = col;
  return e;
}

std::optional<PointerEvent> x10_report(std::uint8_t button, std::uint8_t col, std::uint8_t row) {
  if (button < kX10Offset || col <= kX10Offset || row <= kX10Offset) return std::nullopt;
  const int field = button - kX10Offset;
  PointerEvent e;
  e.button = button_of(field);
  // A wheel step or an extra button is a press; button 3 otherwise is a release.
  const bool no_button = (field & (kWheel | kExtra)) == 0 && (field & kLowBits) == kNoButton;
  e.motion = (field & kMotion) != 0;
  e.press = !no_button;
  e.row = row - kX10Offset;
  e.col = col - kX10Offset;
  return e;
}

bool chooses(const PointerEvent& e) {
  return e.press && !e.motion && e.button == PointerButton::kPrimary;
}

std::optional<std::string> entry_number(std::string_view row_text) {
  std::size_t i = row_text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  const std::size_t digits = i;
  while (i < row_text.size() && row_text[i] >= '0' && row_text[i] <= '9') ++i;
  if (i == digits) return std::nullopt;
  const std::string_view number = row_text.substr(digits, i - digits);
  // The menu prints its numbers with their trailing blank: "5 ." as well as "3)".
  while (i < row_text.size() && row_text[i] == ' ') ++i;
  if (i + 1 >= row_text.size() || (row_text[i] != '.' && row_text[i] != ')') ||
      row_text[i + 1] != ' ') {
    return std::nullopt;
  }
  return std::string(number);
}

}  // namespace console::core
