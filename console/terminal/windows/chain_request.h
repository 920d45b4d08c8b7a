// The hand-over's bookkeeping on Windows: what a later program of a chain asks the first
// to start (the program's path and its arguments, through shared memory), and the command
// line each program is started with, which its C runtime reads back into the same
// arguments.
#pragma once

#include <string>
#include <vector>

namespace console::terminal::windows {

struct ChainRequest {
  std::string path;
  std::vector<std::string> args;  // argument 0 first
  friend bool operator==(const ChainRequest&, const ChainRequest&) = default;
};

// As bytes, and back: each text ended by a zero byte.
std::string request_bytes(const ChainRequest& r);
ChainRequest request_from(const std::string& bytes);

// The arguments as one command line, quoted as Windows' C runtimes split it.
std::string command_line(const std::vector<std::string>& args);

}  // namespace console::terminal::windows
