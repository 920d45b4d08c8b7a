// Watching a waiting program's processor time in /proc across a pause.
#include "bench/idle_cpu.h"

#include <sys/types.h>
#include <time.h>

#include <cerrno>
#include <optional>
#include <stdexcept>

#include "bench/format.h"
#include "bench/launches.h"
#include "bench/program_session.h"

namespace bench {

namespace {

testsupport::CpuTime cpu_so_far(pid_t pid) {
  std::optional<testsupport::CpuTime> time = testsupport::cpu_time(pid);
  if (!time) throw std::runtime_error(format("cannot read the processor time of pid %d", pid));
  return *time;
}

testsupport::CpuTime cpu_while_waiting(pid_t pid, int wait_ms) {
  testsupport::CpuTime before = cpu_so_far(pid);
  timespec pause{wait_ms / 1000, static_cast<long>(wait_ms % 1000) * 1'000'000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
  testsupport::CpuTime after = cpu_so_far(pid);
  return {after.ms - before.ms, after.from_schedstat};
}

}  // namespace

IdleCpu measure_idle_cpu(const Options& options) {
  ProgramSession child(launch_of(options, program_path(options, "D5.EXE")));
  child.wait_idle(kStepMs, "D5.EXE list");
  IdleCpu idle;
  idle.at_list = cpu_while_waiting(child.pid(), options.wait_ms);
  child.send("16\r");
  child.wait_idle(kStepMs, "D5.EXE OLD FASHIONED card");
  idle.at_card = cpu_while_waiting(child.pid(), options.wait_ms);
  return idle;
}

}  // namespace bench
