// Shared pieces of the end-to-end tests: scratch folders and the built programs.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/pty_session.h"

namespace e2e {

namespace fs = std::filesystem;

// Polls `done` until it holds or `timeout` passes: a failure guard only, never a delay
// the test relies on.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::steady_clock::duration timeout = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline std::string program(const std::string& file) {
  return std::string(DAZIDO_BIN_DIR) + "/" + file;
}
inline std::string probe() {
  return CONSOLE_PROBE;
}

// A folder of its own for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/dazido-e2e-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  void write(const std::string& name, const std::string& bytes, bool executable = false) const {
    {
      std::ofstream f(path_ / name, std::ios::binary);
      f << bytes;
    }
    ::chmod(file(name).c_str(), executable ? 0755 : 0644);
  }
  // Places a built program in the folder under its own name, as an installation would.
  void link_program(const std::string& exe) const { fs::create_symlink(program(exe), path_ / exe); }
  std::string read(const std::string& name) const {
    std::ifstream f(path_ / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

 private:
  fs::path path_;
};

inline constexpr char kHitAnyKey[] = "Hit any key to return to system";

inline testsupport::SessionOptions probe_run(const ScratchDir& dir, std::vector<std::string> ops) {
  testsupport::SessionOptions o;
  o.argv = {probe()};
  o.argv.insert(o.argv.end(), ops.begin(), ops.end());
  o.cwd = dir.str();
  return o;
}

// The exit pause drops keys typed before it starts waiting, so a key is pressed
// again until the program has ended.
inline std::optional<int> press_until_exit(testsupport::PtySession& s, std::string_view key) {
  for (int tries = 0; tries < 50; ++tries) {
    s.send(key);
    if (auto code = s.wait_exit(200)) return code;
  }
  return std::nullopt;
}

// The switches of xterm's mouse reports (private modes 1000 to 1003) in `bytes`, in order:
// '+' where a mode set turns one on, '-' where a reset turns one off.
inline std::string mouse_switches(std::string_view bytes) {
  std::string out;
  for (std::size_t at = bytes.find("\x1b[?"); at != std::string_view::npos;
       at = bytes.find("\x1b[?", at + 1)) {
    bool mouse = false;
    int n = 0;
    std::size_t i = at + 3;
    for (; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c >= '0' && c <= '9') {
        n = std::min(n * 10 + (c - '0'), 99999);
        continue;
      }
      if (n >= 1000 && n <= 1003) mouse = true;
      if (c != ';') break;
      n = 0;
    }
    if (mouse && i < bytes.size() && (bytes[i] == 'h' || bytes[i] == 'l')) {
      out += bytes[i] == 'h' ? '+' : '-';
    }
  }
  return out;
}

inline void expect_terminal_put_back(const testsupport::PtySession& s) {
  EXPECT_TRUE(testsupport::same_modes(s.modes(), s.initial_modes()))
      << "now:    " << testsupport::describe_modes(s.modes()) << "\n"
      << "before: " << testsupport::describe_modes(s.initial_modes());
  EXPECT_TRUE(s.cursor().visible);
  EXPECT_FALSE(s.screen().altscreen());
  EXPECT_EQ(s.screen().up_key(), "\x1b[A") << "the cursor keys are left in application mode";
  EXPECT_EQ(s.screen().mouse_reporting(), testsupport::MouseReports::kNone)
      << "the mouse is left reporting to the program";
  EXPECT_FALSE(s.screen().any_styled_cell());
}

// After the program has ended: the whole terminal scrolls again (a line feed on the last
// row moves everything up, where a region kept to rows 1-24 would leave row 25 alone).
// This writes to the emulator, so it comes after every other check of the screen.
inline void expect_whole_terminal_scrolls(testsupport::PtySession& s) {
  s.emulate("\x1b[25;1Hlast\n");
  EXPECT_EQ(s.rows()[23].substr(0, 4), "last") << s.screen().text();
}

// Runs a program with no terminal at all: a new session, standard input from
// `in_path`, standard output into `out_fd`. Returns the wait status.
inline int run_detached(std::vector<std::string> args, int out_fd, const std::string& cwd,
                        const std::string& in_path = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ) == 0) {
    ::waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return status;
}

// The probe run the same way, with console operations named by `ops`.
inline int run_without_terminal(const std::vector<std::string>& ops, int out_fd,
                                const std::string& cwd, const std::string& in_path = "/dev/null") {
  std::vector<std::string> args = {probe()};
  args.insert(args.end(), ops.begin(), ops.end());
  return run_detached(std::move(args), out_fd, cwd, in_path);
}

}  // namespace e2e
