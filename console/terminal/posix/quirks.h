// Terminals whose description promises more or less than they do. Some terminals take a
// common TERM (xterm-256color, say) without doing all of it, or one that says nothing of
// the mouse though they report it, and say who they are in the environment instead; a user
// whose terminal misdraws can also ask for the plain way, and one who wants the mouse left
// to the terminal can say so.
#pragma once

#include "console/core/term_caps.h"

namespace console::terminal {

// The environment variable that, set to anything but empty or "0", leaves out every
// optional capability: frames are then made of absolute moves and text alone, and the
// mouse is not asked for.
inline constexpr char kPlainTerminalVariable[] = "DAZIDO_PLAIN_TERMINAL";

// The environment variable that, set to "off", "0", "no" or "false" in any case, leaves
// mouse reports off; anything else, or nothing, leaves them on where the terminal can.
inline constexpr char kMouseVariable[] = "DAZIDO_MOUSE";

// How the environment is read: the process's own, or a stand-in.
using EnvLookup = const char* (*)(const char* name);
const char* process_environment(const char* name);

// The capability groups to leave unused on the terminal the environment describes: those
// a known terminal lacks, the mouse when it is switched off, or all of them when the plain
// way is asked for.
unsigned groups_to_leave_out(EnvLookup lookup = process_environment);

// Right after the description is loaded: a known terminal that reports the mouse though
// the table has no switch for it gets xterm's, and the capabilities left unused are taken
// out of the table.
void apply_quirks(core::TermCaps& caps, EnvLookup lookup = process_environment);

}  // namespace console::terminal
