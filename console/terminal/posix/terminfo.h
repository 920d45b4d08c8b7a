// Loading the terminal's description into the capability table.
#pragma once

#include "console/core/term_caps.h"

namespace console::terminal {

// Loads the description of `term` (nullptr: $TERM) for the terminal on fd; the ANSI/VT100
// set when there is none, or when it cannot address the cursor.
core::TermCaps load_term_caps(const char* term, int fd);

}  // namespace console::terminal
