// Notices from outside the program: a resize, a continue after a stop, and Ctrl+Break.
// Each only leaves a flag for the console to take; the endings that come from outside
// (a kill, a hang-up, a crash) put the terminal back by themselves.
#pragma once

namespace console::terminal::signals {

void install();
// Everything as found at start, before another program is started.
void restore_found();

// Each returns whether its notice came since the last call, and clears it.
bool take_resized();
bool take_continued();  // after a stop: the terminal is ours again
bool take_interrupt();  // Ctrl+Break

// Whether a notice is waiting to be taken, without taking it.
bool redraw_pending();     // a resize or a continue
bool interrupt_pending();  // Ctrl+Break

}  // namespace console::terminal::signals
