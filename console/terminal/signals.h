// Signal handling: fatal signals put the terminal back first, suspend and resume
// hand the terminal over and take it back, the rest only leave a flag.
#pragma once

namespace console::terminal::signals {

void install();
// The dispositions found at start, put back before another program is started.
void restore_found();

// Each returns whether its signal arrived since the last call, and clears it.
bool take_resized();    // SIGWINCH
bool take_continued();  // SIGCONT, after a stop
bool take_interrupt();  // SIGINT, standing for Ctrl+Break

// Whether a signal is waiting to be taken, without taking it.
bool redraw_pending();     // SIGWINCH or SIGCONT
bool interrupt_pending();  // SIGINT

}  // namespace console::terminal::signals
