// Reading /proc/<pid> files, each whole, and picking out the fields callers need.
#include "tests/support/proc_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <vector>

namespace testsupport {

namespace {

// The number after `key` in a "key: value" file, read as strtoll reads it.
std::optional<long long> field_after(const std::optional<std::string>& text, std::string_view key) {
  // Missing text is treated like a missing key, so callers can pass a failed read straight in.
  size_t at = text ? text->find(key) : std::string::npos;
  if (at == std::string::npos) return std::nullopt;
  // strtoll skips the blanks or tabs after the key and stops at the first non-digit, such as a
  // unit.
  return std::strtoll(text->c_str() + at + key.size(), nullptr, 10);
}

// The fields of /proc/<pid>/stat after the command name; the name is in parentheses and may
// hold blanks and ')' itself, so the fields start after the last ')'.
std::optional<std::vector<std::string>> stat_fields(pid_t pid) {
  std::optional<std::string> stat = read_proc_file(pid, "stat");
  if (!stat) return std::nullopt;
  size_t name_end = stat->rfind(')');
  // The fields begin two characters on, past the ')' and a blank; a line that ends before that has
  // none.
  if (name_end == std::string::npos || name_end + 2 >= stat->size()) return std::nullopt;
  std::vector<std::string> fields;
  std::string rest = stat->substr(name_end + 2);
  for (size_t at = 0; at < rest.size();) {
    size_t blank = rest.find(' ', at);
    // For the last field `blank` is npos, and the huge count makes substr take everything that is
    // left.
    fields.push_back(rest.substr(at, blank - at));
    at = blank == std::string::npos ? rest.size() : blank + 1;
  }
  return fields;
}

}  // namespace

std::string proc_path(pid_t pid, std::string_view name) {
  return "/proc/" + std::to_string(pid) + "/" + std::string(name);
}

// nullopt means the file could not be opened; a file without content gives an empty string.
std::optional<std::string> read_proc_file(pid_t pid, std::string_view name) {
  int fd = open(proc_path(pid, name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return text;
}

std::optional<char> process_state(pid_t pid) {
  std::optional<std::string> stat = read_proc_file(pid, "stat");
  if (!stat) return std::nullopt;
  size_t name_end = stat->rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= stat->size()) return std::nullopt;
  // The state is the first field after the name: "7 (a) b) S 1" gives 'S', because the search
  // starts from the last ')'.
  return (*stat)[name_end + 2];
}

SyscallReading current_syscall(pid_t pid) {
  std::optional<std::string> text = read_proc_file(pid, "syscall");
  SyscallReading reading;
  if (!text || text->empty()) return reading;
  reading.shown = true;
  // "running" and "-1" do not start with a digit, so they count as shown but leave the number
  // unset.
  if (std::isdigit(static_cast<unsigned char>((*text)[0]))) {
    reading.number = std::strtol(text->c_str(), nullptr, 10);
  }
  return reading;
}

bool sleeps_waiting_for_input(pid_t pid) {
  // The programs of the chain poll; ncurses programs read.
  constexpr long kInputWaits[] = {
      SYS_read,
#ifdef SYS_ppoll
      SYS_ppoll,
#endif
#ifdef SYS_poll
      SYS_poll,
#endif
#ifdef SYS_pselect6
      SYS_pselect6,
#endif
#ifdef SYS_select
      SYS_select,
#endif
  };
  // An empty state also differs from 'S', so a process that is gone gives false.
  if (process_state(pid) != 'S') return false;
  const SyscallReading call = current_syscall(pid);
  // Without a readable syscall file, sleeping alone has to pass as waiting.
  if (!call.shown) return true;
  if (!call.number) return false;  // "running", "-1 ..."
  return std::find(std::begin(kInputWaits), std::end(kInputWaits), *call.number) !=
         std::end(kInputWaits);
}

std::optional<long long> write_calls(pid_t pid) {
  return field_after(read_proc_file(pid, "io"), "syscw:");
}

std::optional<long long> voluntary_switches(pid_t pid) {
  // The leading newline ties the key to the start of a line; without it,
  // "nonvoluntary_ctxt_switches:" would match too.
  return field_after(read_proc_file(pid, "status"), "\nvoluntary_ctxt_switches:");
}

std::optional<long> peak_resident_kib(pid_t pid) {
  std::optional<long long> kib = field_after(read_proc_file(pid, "status"), "VmHWM:");
  if (!kib) return std::nullopt;
  return static_cast<long>(*kib);
}

std::optional<CpuTime> cpu_time(pid_t pid) {
  if (std::optional<std::string> text = read_proc_file(pid, "schedstat")) {
    // The first number is nanoseconds on the CPU, turned into milliseconds: 2500000 becomes 2.5.
    // The flag tells this source from the coarser tick count below.
    return CpuTime{static_cast<double>(std::strtoull(text->c_str(), nullptr, 10)) / 1e6, true};
  }
  std::optional<std::vector<std::string>> fields = stat_fields(pid);
  // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
  if (!fields || fields->size() < 13) return std::nullopt;
  // Indexes count from 0, so the 12th and 13th fields are 11 and 12.
  double ticks =
      std::strtod((*fields)[11].c_str(), nullptr) + std::strtod((*fields)[12].c_str(), nullptr);
  // At 100 ticks per second, 7 ticks are 70 ms.
  return CpuTime{ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)), false};
}

Descriptors open_descriptors(pid_t pid) {
  Descriptors out;
  const std::string dir = proc_path(pid, "fd");
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return out;
  while (const dirent* e = ::readdir(d)) {
    // Skips "." and "..", which would make stoi throw.
    if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
    const int fd = std::stoi(e->d_name);
    char target[PATH_MAX];
    const ssize_t n = ::readlink((dir + "/" + e->d_name).c_str(), target, sizeof target);
    // readlink adds no terminating zero, so the length comes from n. A descriptor closed since the
    // listing stays in the result, marked as unreadable.
    out.targets[fd] = n >= 0 ? std::string(target, static_cast<size_t>(n)) : "(unreadable)";
    std::istringstream info(
        read_proc_file(pid, std::string("fdinfo/") + e->d_name).value_or(std::string()));
    for (std::string line; std::getline(info, line);) {
      // Keeps the flags as text from the first digit on, dropping the key and the gap after it.
      if (line.starts_with("flags:")) out.flags[fd] = line.substr(line.find_first_of("0123456789"));
    }
  }
  ::closedir(d);
  return out;
}

}  // namespace testsupport
