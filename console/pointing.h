// What a click or a tap does, the same in every program: at a line input, a press on an
// entry's row types that entry's number and Enter; at a wait for a key, a press on the
// screen is Enter. Only the primary button's press counts, on the screen as the person
// saw it; anything else does nothing at all.
#pragma once

#include <optional>
#include <string>

#include "console/core/pointer.h"
#include "console/display.h"

namespace console {

// The number of the entry a press picks at a line input; none for any other event.
std::optional<std::string> entry_pressed(const Display& display, const core::PointerEvent& e);

// Whether a press ends a wait for a key, as Enter would.
bool press_is_key(const Display& display, const core::PointerEvent& e);

}  // namespace console
