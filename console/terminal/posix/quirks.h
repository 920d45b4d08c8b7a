// Terminals whose description promises more than they do. Some terminals take a common
// TERM (xterm-256color, say) without doing all of it, and say who they are in the
// environment instead; a user whose terminal misdraws can also ask for the plain way.
#pragma once

#include "console/core/term_caps.h"

namespace console::terminal {

// The environment variable that, set to anything but empty or "0", leaves out every
// optional capability: frames are then made of absolute moves and text alone.
inline constexpr char kPlainTerminalVariable[] = "DAZIDO_PLAIN_TERMINAL";

// How the environment is read: the process's own, or a stand-in.
using EnvLookup = const char* (*)(const char* name);
const char* process_environment(const char* name);

// The capability groups to leave unused on the terminal the environment describes: those
// a known terminal lacks, or all of them when the plain way is asked for.
unsigned groups_to_leave_out(EnvLookup lookup = process_environment);

// Right after the description is loaded: the capabilities the terminal lacks are taken
// out of the table.
void apply_quirks(core::TermCaps& caps, EnvLookup lookup = process_environment);

}  // namespace console::terminal
