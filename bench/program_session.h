// One program on a pseudo-terminal, waited on until it idles, has written, or has ended.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bench/launches.h"
#include "tests/support/pty_session.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kStepMs = 10'000;      // any step of a native program
inline constexpr int kValgrindMs = 60'000;  // any step under callgrind

double ms_between(Clock::time_point from, Clock::time_point to);

struct Exit {
  int code = 0;            // the exit code, or 128 + the signal that ended it
  Clock::time_point at{};  // when the wait for it returned
  rusage usage{};
};

// Every wait throws std::runtime_error, naming `what`, when it times out or the program ends
// before it should. The program is killed and reaped when the session ends.
class ProgramSession {
 public:
  explicit ProgramSession(const Launch& launch);

  pid_t pid() const { return session_.pid(); }
  // Just before the fork.
  Clock::time_point started_at() const { return session_.started_at(); }
  // Every byte read from the terminal so far.
  const std::string& output() const { return session_.output(); }
  // The screen's rows, when the launch feeds the emulator.
  std::vector<std::string> rows() const { return session_.rows(); }

  void send(std::string_view keys);
  // Until `total` bytes have come; returns when the read that completed them returned.
  Clock::time_point wait_for_output(std::size_t total, int timeout_ms, std::string_view what);
  // Until the program waits for a key (see idle_now), seen twice with no output between.
  // With `program`, its command line must also name it (after a hand-over).
  void wait_idle(int timeout_ms, std::string_view what, std::string_view program = {});
  Exit wait_exit(int timeout_ms, std::string_view what);

 private:
  bool idle_now(std::string_view program);
  void check_running(std::string_view what);
  std::string tail_of_output() const;

  testsupport::PtySession session_;
};

}  // namespace bench
