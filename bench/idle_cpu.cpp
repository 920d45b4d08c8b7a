// Watching a waiting program's processor time in /proc across a pause.
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "bench/measures.h"
#include "bench/program_session.h"
#include "tests/support/proc_reader.h"

namespace bench {

namespace {

// Throws when the time cannot be read, so a missing reading never passes for zero.
double cpu_ms(pid_t pid) {
  std::optional<testsupport::CpuTime> time = testsupport::cpu_time(pid);
  if (!time)
    throw std::runtime_error("cannot read the processor time of pid " + std::to_string(pid));
  return time->ms;
}

double cpu_while_waiting(pid_t pid, int wait_ms) {
  double before = cpu_ms(pid);
  timespec pause{wait_ms / 1000, static_cast<long>(wait_ms % 1000) * 1'000'000};
  // nanosleep stores the time left in pause, so a signal only splits the wait and does not shorten
  // it.
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
  return cpu_ms(pid) - before;
}

}  // namespace

void measure_idle_cpu(const Options& options, Figures& figures) {
  // The index b serves both kBuildDirs and the columns, which therefore must list the builds first
  // and in the same order.
  for (std::size_t b = 0; b < std::size(kBuildDirs); ++b) {
    ProgramSession child(program_launch(kBuildDirs[b], "D5.EXE"));
    // Waiting until the program is idle keeps its start and drawing out of the first reading.
    child.wait_idle(kStepMs, "D5.EXE list");
    double at_list = cpu_while_waiting(child.pid(), options.wait_ms);
    child.send("16\r");
    child.wait_idle(kStepMs, "D5.EXE OLD FASHIONED card");
    double at_card = cpu_while_waiting(child.pid(), options.wait_ms);
    figures.columns[b].idle_cpu_ms = std::max(at_list, at_card);
  }
}

}  // namespace bench
