// A child program run on a pseudo-terminal whose output drives a VtermScreen.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/vterm_screen.h"

namespace testsupport {

struct SessionOptions {
  // argv[0] is the path that is executed (no PATH search).
  std::vector<std::string> argv{};
  // Working directory for the child; empty keeps the test's.
  std::string cwd{};
  // TERM for the child; empty leaves TERM unset.
  std::string term = "xterm-256color";
  int rows = 25;
  int cols = 80;
  // Added to (or overriding) the inherited environment. LINES and COLUMNS are dropped from the
  // inherited environment so the child asks the pty for its size; set them here if wanted.
  std::vector<std::pair<std::string, std::string>> env{};
  // When set, the child's stdin is this file instead of the pty.
  std::string stdin_file{};
  // When set, the child's stdout goes to this file (created or truncated); stderr stays on the pty.
  std::string stdout_file{};
  // The child's stdin is /dev/null.
  bool stdin_null = false;
  // The child's stdin is a pipe whose other end the session holds (write_stdin, close_stdin).
  bool stdin_pipe = false;
  // The child gives up root before exec (see unprivileged.h), so that file permissions
  // hold for it; an ordinary user runs as itself.
  bool unprivileged = false;
  // Write the emulator's answers to queries (cursor position, device attributes) back to the
  // child, as a real terminal does.
  bool reply_to_queries = true;
  // Names dropped from the inherited environment besides TERM, LINES, COLUMNS and the
  // variables by which a terminal names itself (VTE_VERSION and the like) or the mouse is
  // switched (DAZIDO_MOUSE); a name ending in '*' drops every variable whose name starts with
  // what comes before it.
  std::vector<std::string> unset_env{};
  // Off, the output is only kept as bytes: the screen is a blank 1x1 one that answers no query.
  // A caller that measures time or memory then leaves the emulator's work out, and its buffers
  // too (the child's copy of this process before exec counts in the child's peak memory).
  bool feed_emulator = true;
};

class PtySession {
 public:
  // Starts the child as a session leader with the pty as its controlling terminal. Throws
  // std::system_error when the pty or the redirection files cannot be set up; the child exits
  // with 127 when chdir or exec fails.
  explicit PtySession(const SessionOptions& options);
  // Kills the child's process group (SIGKILL) if the child is still unreaped, then reaps it.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Writes all bytes to the child's terminal, reading output meanwhile so neither side stalls.
  // Throws std::runtime_error when the pty does not accept them within timeout_ms.
  void send(std::string_view bytes, int timeout_ms = 5000);

  // Feeds output to the emulator until pred(screen) holds or timeout_ms passes; returns pred's
  // final value.
  bool wait_for(const std::function<bool(const VtermScreen&)>& pred, int timeout_ms = 5000);
  // Waits until some row contains text.
  bool wait_for_text(std::string_view text, int timeout_ms = 5000);
  // Waits until the child has exited and all it wrote has been read. Returns the exit code, or
  // 128 + signal number when a signal ended it; nullopt on timeout.
  std::optional<int> wait_exit(int timeout_ms = 5000);
  // Reads until output_size() reaches total. False on timeout, or when the child ended and
  // everything it wrote has been read without reaching it.
  bool wait_for_output(size_t total, int timeout_ms = 5000);
  // Reads whatever output is ready without waiting.
  void pump();
  // Waits up to timeout_ms for output or the child's exit, then reads what is ready.
  void pump_for(int timeout_ms);
  // With stdin_pipe: writes all bytes into the child's standard input; closing it lets the
  // child read to its end.
  void write_stdin(std::string_view bytes);
  void close_stdin();
  // Feeds bytes to the emulator as if something else (a shell after the program ended,
  // say) had written them to the terminal.
  void emulate(std::string_view bytes) { screen_.feed(bytes); }

  // Resizes the pty (the kernel sends SIGWINCH to the foreground group) and the emulator.
  void resize(int rows, int cols);
  void signal(int sig);

  pid_t pid() const { return pid_; }
  bool exited() const { return status_.has_value(); }
  // Taken just before the fork, and once the child has been reaped (nullopt until then).
  std::chrono::steady_clock::time_point started_at() const { return started_at_; }
  std::optional<std::chrono::steady_clock::time_point> exited_at() const { return exited_at_; }
  // What the kernel reported for the child when it was reaped (ru_maxrss and the rest); all
  // zero until then.
  const rusage& usage() const { return usage_; }
  // Bytes sent to the child's terminal that the child has not read yet.
  size_t unread_input() const;
  const VtermScreen& screen() const { return screen_; }
  std::vector<std::string> rows() const { return screen_.rows(); }
  CursorState cursor() const { return screen_.cursor(); }
  // Every byte read from the pty so far.
  const std::string& output() const { return output_; }
  size_t output_size() const { return output_.size(); }

  // The pty's current modes (the slave's termios, readable from the master on Linux).
  termios modes() const;
  // The modes the pty had just before the child started.
  termios initial_modes() const { return initial_modes_; }

 private:
  // Waits up to timeout_ms for output or the child's exit and handles whichever came.
  void pump_once(int timeout_ms);
  // Reads until the master has nothing more right now.
  void drain();
  void reap(bool block);
  void write_replies();

  VtermScreen screen_;
  bool reply_to_queries_;
  bool feed_emulator_;
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // kept open so the master never reports hang-up and modes stay readable
  int pidfd_ = -1;  // readable once the child exits; -1 when unsupported (then poll in slices)
  int stdin_writer_ = -1;      // the write end of the child's stdin pipe
  std::optional<int> status_;  // raw wait status once reaped
  std::chrono::steady_clock::time_point started_at_{};
  std::optional<std::chrono::steady_clock::time_point> exited_at_;
  rusage usage_{};
  std::string output_;
  std::string pending_replies_;
  termios initial_modes_{};
};

// True when the flags and the control characters that matter for "put back as found" agree.
bool same_modes(const termios& a, const termios& b);
// A readable summary for failure messages.
std::string describe_modes(const termios& t);

}  // namespace testsupport
