// Every terminal mode the console switches on pushes its undo step here, so that
// each way out (ending, hand-over, fatal signal, suspend) can put the terminal back.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace console::mode_stack {

// A mode switched on by bytes: `undo` switches it off again, `redo` on again.
void push_bytes(int fd, std::string_view undo, std::string_view redo);
// Terminal modes changed on fd: `found` is how they were, `changed` how they are now.
void push_modes(int fd, const termios& found, const termios& changed);

// Normal way out: appends the undo bytes of every step (newest first) to `out`
// for the caller to write, then forgets them; restore_modes() follows the write.
void take_undo_bytes(std::string& out);
void restore_modes();

// For signal handlers: only write(2) and tcsetattr(3), no allocation, no locks.
void undo_all_now();  // everything back, steps forgotten (the process is ending)
void suspend_now();   // everything back, steps kept for resume_now()
void resume_now();    // everything on again, oldest first

}  // namespace console::mode_stack
