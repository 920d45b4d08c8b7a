// Loading the terminal's description into the capability table.
#pragma once

#include "console/core/term_caps.h"

namespace console::terminal {

// xterm's own switch for mouse reports, for terminals known to take it: presses and
// releases reported (1000), in the SGR form (1006); never motion (1002, 1003).
inline constexpr char kXtermMouseOn[] = "\x1b[?1000h\x1b[?1006h";   // report presses, as SGR
inline constexpr char kXtermMouseOff[] = "\x1b[?1006l\x1b[?1000l";  // SGR form off, reports off

// Loads the description of `term` (nullptr: $TERM) for the terminal on fd; the ANSI/VT100
// set when there is none, or when it cannot address the cursor.
core::TermCaps load_term_caps(const char* term, int fd);

}  // namespace console::terminal
