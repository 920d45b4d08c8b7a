// Every terminal mode the console switches on pushes its undo step here, so that
// each way out (ending, hand-over, fatal signal, suspend) can put the terminal back.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace console::terminal::mode_stack {

// A mode switched on by bytes: `undo` switches it off again, `redo` on again.
// Returns the step's number for set_bytes(), or -1 when there is no room.
int push_bytes(int fd, std::string_view undo, std::string_view redo);
// A mode whose bytes change while it is on (empty bytes: nothing to undo or redo).
void set_bytes(int step, std::string_view undo, std::string_view redo);
// Terminal modes changed on fd: `found` is how they were, `changed` how they are now.
void push_modes(int fd, const termios& found, const termios& changed);

// Where the terminal cursor goes when a signal ends or stops the program: the
// bytes that move it to the console's cursor, kept up to date after each frame.
// Empty when the cursor should stay where it is. It is written after the undo
// bytes (giving back a scroll region may home the cursor), before the modes.
void set_exit_cursor(std::string_view move);

// Normal way out: appends the undo bytes of every step (newest first) to `out`
// for the caller to write, then forgets them; restore_modes() follows the write.
void take_undo_bytes(std::string& out);
void restore_modes();

// For signal handlers: only write(2) and tcsetattr(3), no allocation, no locks.
void undo_all_now();  // everything back, steps forgotten (the process is ending)
void suspend_now();   // everything back, steps kept for resume_now()
void resume_now();    // everything on again, oldest first

}  // namespace console::terminal::mode_stack
