// The chain of programs inside the module: the folder that holds their files, and the
// two ways a running program leaves, each carried to the chain's loop as an exception
// so that the program's objects are all destroyed on the way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console::terminal::web {

inline constexpr std::string_view kProgramDirectory = "/";

// A program of the module: its file's path and its entry point.
struct Program {
  std::string_view host_path;
  int (*run)(int argc, char** argv);
};

// The program whose file is at `host_path`, or nullptr: no other file is there.
const Program* program_at(std::string_view host_path);

// The running program hands over to the program at `host_path`, started with `args`.
struct ProgramStarted {
  std::string host_path;
  std::vector<std::string> args;
};

// The running program ended the chain.
struct ProgramEnded {
  int code;
};

}  // namespace console::terminal::web
