// Waiting on a program in a pseudo-terminal: for bytes, for its end, or until it idles.
#include "bench/program_session.h"

#include <optional>
#include <stdexcept>

#include "tests/support/proc_reader.h"

namespace bench {

namespace {

constexpr int kSettleMs = 2;  // idle must hold twice this far apart

bool command_line_has(pid_t pid, std::string_view name) {
  std::optional<std::string> text = testsupport::read_proc_file(pid, "cmdline");
  return text && text->find(name) != std::string::npos;
}

}  // namespace

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

ProgramSession::ProgramSession(const Launch& launch) : session_(launch) {}

void ProgramSession::send(std::string_view keys) {
  session_.send(keys, kStepMs);
}

Clock::time_point ProgramSession::wait_for_output(std::size_t total, int timeout_ms,
                                                  std::string_view what) {
  if (session_.wait_for_output(total, timeout_ms)) return Clock::now();
  check_running(what);
  throw std::runtime_error("timed out waiting for " + std::to_string(total) + " bytes of output (" +
                           std::to_string(output().size()) + " came): " + std::string(what));
}

void ProgramSession::wait_idle(int timeout_ms, std::string_view what, std::string_view program) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    session_.pump();
    check_running(what);
    if (idle_now(program)) {
      std::size_t seen = output().size();
      session_.pump_for(kSettleMs);
      if (output().size() == seen && idle_now(program)) return;
      continue;
    }
    if (Clock::now() >= deadline) {
      throw std::runtime_error("timed out waiting until idle: " + std::string(what) +
                               tail_of_output());
    }
    session_.pump_for(1);  // /proc cannot wake us, so look again soon
  }
}

Exit ProgramSession::wait_exit(int timeout_ms, std::string_view what) {
  std::optional<int> code = session_.wait_exit(timeout_ms);
  if (!code) throw std::runtime_error("timed out waiting for the end of " + std::string(what));
  return {*code, session_.exited_at().value_or(Clock::now()), session_.usage()};
}

// The program waits for a key: it has read all input sent, it is blocked in a call that
// waits for input, and it has nothing more on the way to the terminal.
bool ProgramSession::idle_now(std::string_view program) {
  if (session_.unread_input() != 0) return false;
  if (!testsupport::sleeps_waiting_for_input(pid())) return false;
  if (!program.empty() && !command_line_has(pid(), program)) return false;
  std::size_t seen = output().size();
  session_.pump();
  return output().size() == seen;
}

void ProgramSession::check_running(std::string_view what) {
  if (!session_.exited()) return;
  std::optional<int> code = session_.wait_exit(0);
  throw std::runtime_error("the program ended (exit code " + std::to_string(code.value_or(-1)) +
                           ") during: " + std::string(what) + tail_of_output());
}

std::string ProgramSession::tail_of_output() const {
  constexpr std::size_t kTail = 200;
  const std::string& all = output();
  std::string tail = all.size() > kTail ? all.substr(all.size() - kTail) : all;
  for (char& c : tail) {
    if (static_cast<unsigned char>(c) < 32) c = '.';
  }
  return "\n  last output: \"" + tail + "\"";
}

}  // namespace bench
