// Input records of a Windows console as the PC BIOS's key words, the key word the
// keyboard service would have delivered for the same key press on a PC, and as presses.
#pragma once

#include <windows.h>

#include <optional>

#include "console/core/key_event.h"
#include "console/core/pointer.h"

namespace console::terminal::windows {

// The key word of one key input record, or none where the record delivers none: a key
// released (but Alt's release after a character typed on the numeric keypad, which
// delivers that character, as the PC does), Shift, Ctrl, Alt and the lock keys alone, the
// Windows keys, Ctrl+Break (the console's Ctrl+Break event stands for it), and a character
// code page 437 does not have. A record's repeat count is the caller's.
std::optional<core::KeyWord> key_word(const KEY_EVENT_RECORD& r);

// The press a mouse record makes, on the screen whose top-left cell is `origin` in the
// buffer: only the primary button's press counts (not its release, a move, a double click's
// second press, another button or the wheel). `held` is the buttons the last mouse record
// said were down.
std::optional<core::PointerEvent> press_of(const MOUSE_EVENT_RECORD& r, DWORD held, COORD origin);

}  // namespace console::terminal::windows
