// The terminal as a device: descriptors, raw mode, sizes and checked writes.
#pragma once

#include <termios.h>

#include <string_view>

namespace console::terminal::tty {

// Whether fd is a terminal.
bool is_terminal(int fd);

// Writes all of `bytes`, looping over partial writes and interruptions. A failed
// write is dropped: output to a closed pipe or a full disk must not stop the program.
// Safe in a signal handler: no allocation, no locks.
void write_all(int fd, std::string_view bytes);

// The terminal that shows the display: standard output when it is one, else the
// controlling terminal when it can be opened (close-on-exec), else -1.
int open_display(bool stdout_is_terminal, bool& opened);

// Closes a display that open_display opened.
void close_display(int fd);

// Rows and columns of the terminal on fd; 0 where it cannot tell.
void window_size(int fd, int& rows, int& cols);

// The raw mode the keyboard runs in, made from the modes found.
termios raw_modes(const termios& found);

// The terminal's modes now; false when fd is no terminal.
bool get_modes(int fd, termios& modes);
// Sets the modes at once (TCSANOW: typed-ahead input stays for the next reader).
void set_modes(int fd, const termios& modes);

// How many bytes of input are waiting to be read on fd; 0 where it cannot tell.
int bytes_waiting(int fd);

}  // namespace console::terminal::tty
