// Presses resolved against the screen the person saw.
#include "console/pointing.h"

namespace console {

std::optional<std::string> entry_pressed(const Display& display, const core::PointerEvent& e) {
  if (!core::chooses(e)) return std::nullopt;
  const std::optional<std::string> row = display.row_pressed(e);
  if (!row) return std::nullopt;
  return core::entry_number(*row);
}

bool press_is_key(const Display& display, const core::PointerEvent& e) {
  return core::chooses(e) && display.row_pressed(e).has_value();
}

}  // namespace console
