// What the console was like when the program took it over, and putting it back: the
// input and output modes and the cursor's size and visibility, each kept once, before it
// is first changed, and given back at every ending, before a hand-over, on the console's
// close, log-off and shut-down events and on a crash. Also the notices that the input's
// records and the console's events leave for the console services.
#pragma once

#include <windows.h>

namespace console::terminal::windows {

void keep_input_mode(HANDLE input, DWORD mode);
void keep_output_state(HANDLE output);
// Everything kept, put back. Safe to call again, and from the console's event thread.
void give_back_console();

// Where the cursor stands at an ending that comes from outside (a close event, a crash):
// the console's cursor, kept up to date after each frame.
void set_exit_cursor(HANDLE output, COORD at);

// Notices: a resize (a buffer-size record) and Ctrl+Break (the console's event).
void note_resized();
void note_break();
// The event that Ctrl+Break sets, which a wait for input waits on beside the input.
HANDLE break_event();
// Each returns whether its notice came since the last call, and clears it; or only looks.
bool take_resized_notice();
bool take_break_notice();
bool resized_pending();
bool break_pending();

}  // namespace console::terminal::windows
