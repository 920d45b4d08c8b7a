// Key input records of a Windows console as the PC BIOS's key words: the key word the
// keyboard service would have delivered for the same key press on a PC.
#pragma once

#include <windows.h>

#include <optional>

#include "console/core/key_event.h"

namespace console::terminal::windows {

// The key word of one key input record, or none where the record delivers none: a key
// released (but Alt's release after a character typed on the numeric keypad, which
// delivers that character, as the PC does), Shift, Ctrl, Alt and the lock keys alone, the
// Windows keys, Ctrl+Break (the console's Ctrl+Break event stands for it), and a character
// code page 437 does not have. A record's repeat count is the caller's.
std::optional<core::KeyWord> key_word(const KEY_EVENT_RECORD& r);

}  // namespace console::terminal::windows
