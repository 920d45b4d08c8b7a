// The benchmark's command line: rounds, sessions, watch time, callgrind, the programs' folder.
#pragma once

#include <string>

namespace bench {

struct Options {
  int runs = 31;       // timing rounds
  int sessions = 5;    // repeated sessions per TERM for the byte figures
  int wait_ms = 2000;  // how long the processor time of a waiting program is watched
  bool callgrind = true;
  std::string bin_dir = DAZIDO_BIN_DIR;
  std::string frame_writer = FRAME_WRITER;
  std::string scroll_screen = SCROLL_SCREEN;
};

// Throws std::runtime_error, with the usage, on an unknown or incomplete option.
Options parse_options(int argc, char** argv);

}  // namespace bench
