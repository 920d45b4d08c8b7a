// What the benchmark starts, and how: the two builds of the programs, the stand-ins measured
// beside them, the terminals, and the environment every measured run gets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pty_session.h"

namespace bench {

struct Options {
  int runs = 31;       // timing rounds
  int sessions = 5;    // repeated sessions per terminal for the byte figures
  int wait_ms = 2000;  // how long the processor time of a waiting program is watched
  bool callgrind = true;
  std::string table_file;  // also written there, when named
};

inline constexpr const char* kTerms[] = {"xterm-256color", "linux"};
inline constexpr const char* kXterm = kTerms[0];

// The folders of the same programs linked two ways: static, to run in place; and as
// installed and packaged. In the order of the table's first columns.
inline constexpr const char* kBuildDirs[] = {DAZIDO_BIN_DIR, DAZIDO_INSTALLED_DIR};

// The stand-ins: the ncurses program, one that writes a finished frame and waits, a dense
// screen that scrolls, and the cheapest program there is.
inline constexpr const char* kNcursesPeer = NCURSES_PEER;
inline constexpr const char* kFrameWriter = FRAME_WRITER;
inline constexpr const char* kScrollScreen = SCROLL_SCREEN;
inline constexpr const char* kTrue = "/bin/true";

using Launch = testsupport::SessionOptions;

std::string program_path(const char* dir, std::string_view name);
// `argv` run in the in-place folder on an 80 x 25 terminal, with nothing inherited that
// could change how it starts or draws.
Launch launch_of(std::vector<std::string> argv, const char* term = kXterm);
// A program run in its folder `dir`, where it finds the others.
Launch program_launch(const char* dir, std::string_view name, const char* term = kXterm);
// frame_writer writing `frame`, then waiting for a line.
Launch frame_writer_launch(const std::string& frame);
// What the terminal delivers of a frame frame_writer writes: its output processing is on for
// the stand-in (the programs switch it off), which turns each line feed into CR LF.
std::size_t bytes_through_cooked_terminal(std::string_view frame);

// Throws when a program or stand-in cannot be run.
void check_files();

}  // namespace bench
