// The self-pipe that wakes a wait for input when a signal handler has left a flag: the
// handler writes a byte after setting its flag, so a flag set after the waiter last
// looked always leaves a byte for poll to see. Plain POSIX, where ppoll is not.
#pragma once

namespace console::terminal::wake_pipe {

// Makes the pipe (both ends close-on-exec and non-blocking); false when it cannot.
bool open();
// For signal handlers: one byte in, errno left as it was.
void nudge();
// The end to poll for reading; -1 when there is no pipe.
int reader();
// Empties the pipe once poll has seen a byte in it, before the flags are read again.
void drain();

}  // namespace console::terminal::wake_pipe
