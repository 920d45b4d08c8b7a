// The terminal as a device: descriptors, raw mode, sizes and checked writes.
#pragma once

#include <termios.h>

#include <string_view>

namespace console::tty {

// Writes all of `bytes`, looping over partial writes and interruptions. A failed
// write is dropped: output to a closed pipe or a full disk must not stop the program.
void write_all(int fd, std::string_view bytes);

// The terminal that shows the display: standard output when it is one, else the
// controlling terminal when it can be opened (close-on-exec), else -1.
int open_display(bool stdout_is_terminal, bool& opened);

// Rows and columns of the terminal on fd; 0 where it cannot tell.
void window_size(int fd, int& rows, int& cols);

// The raw mode the keyboard runs in, made from the modes found.
termios raw_modes(const termios& found);

// How many bytes of input are waiting to be read on fd; 0 where it cannot tell.
int bytes_waiting(int fd);

// Waits up to `ms` milliseconds for input on fd without spinning; true when some is there.
bool wait_readable(int fd, int ms);

}  // namespace console::tty
