// Clicks and taps as a terminal reports them, and the entry a press on a row picks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console::core {

enum class PointerButton : std::uint8_t {
  kPrimary,  // the left button, or a tap
  kMiddle,
  kSecondary,  // the right button
  kWheelUp,
  kWheelDown,
  kOther,    // the wheel sideways, the extra buttons
  kUnknown,  // a release in the older report form, which names no button
};

struct PointerEvent {
  PointerButton button = PointerButton::kPrimary;
  bool press = true;    // false: the button was let go
  bool motion = false;  // the pointer moved rather than clicked
  int row = 1;          // where, on the terminal, counted from 1
  int col = 1;
  friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// The event a report's fields stand for, in the two forms xterm sends: SGR
// (ESC [ < button ; column ; row M or m, the coordinates as decimal numbers, m for a
// release) and the older X10 one (ESC [ M and three bytes, each the value plus 32, where
// button 3 is a release). Nothing for coordinates below 1 or an X10 byte below 32.
std::optional<PointerEvent> sgr_report(int button, int col, int row, bool release);
std::optional<PointerEvent> x10_report(std::uint8_t button, std::uint8_t col, std::uint8_t row);

// A press of the primary button where the pointer stands: the one event that chooses.
bool chooses(const PointerEvent& e);

// The number of the entry a row of the screen shows: when the row's text begins with
// blanks, a number, then "." or ")" and a blank ("   5 . MARTINIS and MANHATTANS",
// " 3) EXTRA DRY MARTINI", "99) Return To Main Menu"). Nothing for any other row.
std::optional<std::string> entry_number(std::string_view row_text);

}  // namespace console::core
