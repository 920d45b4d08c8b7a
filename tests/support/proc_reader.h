// What /proc shows about another process: state, system call, counters, descriptors.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// "/proc/<pid>/<name>".
std::string proc_path(pid_t pid, std::string_view name);
// The whole of /proc/<pid>/<name>; nullopt when it cannot be opened (the process is gone, or
// the kernel has no such file).
std::optional<std::string> read_proc_file(pid_t pid, std::string_view name);

// The state letter of /proc/<pid>/stat (R, S, D, Z, ...).
std::optional<char> process_state(pid_t pid);

// What /proc/<pid>/syscall shows.
struct SyscallReading {
  // False when the file is unreadable or empty, as on kernels built without it.
  bool shown = false;
  // The call the process sleeps in; nullopt while it runs ("running") or is in none ("-1 ...").
  std::optional<long> number;
};
SyscallReading current_syscall(pid_t pid);

// True while the process sleeps in a call that waits for input (read, poll, select and
// their kin). Where the kernel does not show the call, the sleeping state has to do.
bool sleeps_waiting_for_input(pid_t pid);

// The write calls the process has made, across exec too (syscw of /proc/<pid>/io).
std::optional<long long> write_calls(pid_t pid);

// How often the process has given up the processor to wait (voluntary_ctxt_switches of
// /proc/<pid>/status): it grows each time a sleeping process is woken and sleeps again.
std::optional<long long> voluntary_switches(pid_t pid);

// The peak resident set so far, in KiB (VmHWM of /proc/<pid>/status).
std::optional<long> peak_resident_kib(pid_t pid);

// Time the process has spent on a processor: schedstat's nanoseconds where the kernel keeps
// them, else utime + stime of /proc/<pid>/stat in clock ticks.
struct CpuTime {
  double ms = 0;
  bool from_schedstat = true;
};
std::optional<CpuTime> cpu_time(pid_t pid);

// What a process has open: each descriptor's target, and the flags of its open file
// (from /proc/<pid>/fdinfo, in octal as the kernel writes them).
struct Descriptors {
  std::map<int, std::string> targets;
  std::map<int, std::string> flags;
};
// Empty when the process is gone.
Descriptors open_descriptors(pid_t pid);

}  // namespace testsupport
