// The running process: what its environment says, pausing, and ending it.
#pragma once

namespace console::terminal::process {

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG) uses UTF-8.
bool locale_utf8();

// Sleeps about a tenth of a second, without using the processor.
void pause_a_tenth();

// Ends the process at once with `code`: nothing of the C++ runtime's own ending runs.
[[noreturn]] void exit_now(int code);

}  // namespace console::terminal::process
