// Waiting for a key while the display stays drawn: the frame goes out before the wait,
// and a resize or a continue that ends the wait has the screen drawn again.
#pragma once

#include "console/display.h"
#include "console/keyboard.h"

namespace console {

// The next key; without `wait`, kNoKey when none is waiting. Never kRedraw.
Taken next_key(Display& display, Keyboard& keyboard, bool wait);

}  // namespace console
