// What the benchmark starts, and the environment every measured run gets.
#include "bench/launches.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace bench {

std::string program_path(const char* dir, std::string_view name) {
  return std::string(dir) + "/" + std::string(name);
}

Launch launch_of(std::vector<std::string> argv, const char* term) {
  Launch launch;
  launch.argv = std::move(argv);
  launch.cwd = kBuildDirs[0];
  launch.term = term;
  launch.unset_env = {"LD_PRELOAD", "LANG", "LC_ALL", "DAZIDO_*", "TERMINAL_EMULATOR"};
  launch.env = {{"LANG", "C.UTF-8"}};
  // Only the bytes matter here: the emulator's work stays out of the timings, and nothing
  // written back to a program adds input it would not otherwise get.
  launch.feed_emulator = false;
  launch.reply_to_queries = false;
  return launch;
}

Launch program_launch(const char* dir, std::string_view name, const char* term) {
  Launch launch = launch_of({program_path(dir, name)}, term);
  launch.cwd = dir;
  return launch;
}

Launch frame_writer_launch(const std::string& frame) {
  Launch launch = launch_of({kFrameWriter});
  launch.env.emplace_back("DAZIDO_FRAME", frame);
  return launch;
}

std::size_t bytes_through_cooked_terminal(std::string_view frame) {
  return frame.size() + static_cast<std::size_t>(std::count(frame.begin(), frame.end(), '\n'));
}

void check_files() {
  std::vector<std::string> needed = {kNcursesPeer, kFrameWriter, kScrollScreen, kTrue};
  for (const char* dir : kBuildDirs) {
    for (const char* name : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE", "D8.EXE"}) {
      needed.push_back(program_path(dir, name));
    }
  }
  for (const std::string& file : needed) {
    if (access(file.c_str(), X_OK) != 0) {
      throw std::runtime_error("cannot run " + file + ": " + std::strerror(errno));
    }
  }
}

}  // namespace bench
