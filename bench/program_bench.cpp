// The whole-program benchmark: the real programs on a pseudo-terminal, measured for the
// bytes and writes of each frame, the time and instructions to the first frame and across
// the hand-over, the processor time spent waiting for a key, peak memory and file size.
// Prints a Markdown report; targets that are missed are reported, not treated as failures.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// ---- Options ---------------------------------------------------------------------------------

struct Options {
  int runs = 31;       // timing rounds
  int sessions = 5;    // repeated sessions per TERM for the byte figures
  int wait_ms = 2000;  // how long the processor time of a waiting program is watched
  bool callgrind = true;
  std::string bin_dir = DAZIDO_BIN_DIR;
  std::string frame_writer = FRAME_WRITER;
  std::string scroll_screen = SCROLL_SCREEN;
};

constexpr const char* kUsage =
    "usage: program_bench [--runs N] [--quick] [--wait-ms MS] [--no-callgrind] [--bin DIR]\n";

int positive_number(const char* text, const char* option) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 1'000'000) {
    throw std::runtime_error(std::string(option) + " wants a positive number, not \"" + text +
                             "\"");
  }
  return static_cast<int>(value);
}

// --quick only changes the defaults, so --runs and --wait-ms win in either order.
Options parse_options(int argc, char** argv) {
  Options options;
  std::optional<int> runs;
  std::optional<int> wait_ms;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--quick") {
      quick = true;
    } else if (arg == "--no-callgrind") {
      options.callgrind = false;
    } else if (arg == "--runs" && has_value) {
      runs = positive_number(argv[++i], "--runs");
    } else if (arg == "--wait-ms" && has_value) {
      wait_ms = positive_number(argv[++i], "--wait-ms");
    } else if (arg == "--bin" && has_value) {
      options.bin_dir = argv[++i];
    } else {
      throw std::runtime_error("unknown or incomplete option \"" + std::string(arg) + "\"\n" +
                               kUsage);
    }
  }
  if (quick) {
    options.runs = 2;
    options.sessions = 1;
    options.wait_ms = 100;
  }
  if (runs) options.runs = *runs;
  if (wait_ms) options.wait_ms = *wait_ms;
  return options;
}

// ---- Small helpers ---------------------------------------------------------------------------

constexpr int kStepMs = 10'000;      // any step of a native program
constexpr int kValgrindMs = 60'000;  // any step under callgrind
constexpr int kSettleMs = 2;         // idle must hold twice this far apart
constexpr std::uint16_t kRows = 25;
constexpr std::uint16_t kCols = 80;
constexpr const char* kXterm = "xterm-256color";
constexpr const char* kLinux = "linux";

using Nanos = std::int64_t;

Nanos now_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<Nanos>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

double ms_between(Nanos from, Nanos to) {
  return static_cast<double>(to - from) / 1e6;
}

class Deadline {
 public:
  explicit Deadline(int ms) : at_(now_ns() + static_cast<Nanos>(ms) * 1'000'000) {}
  bool passed() const { return now_ns() >= at_; }
  int remaining_ms() const {
    Nanos left = at_ - now_ns();
    return left <= 0 ? 0 : static_cast<int>((left + 999'999) / 1'000'000);
  }

 private:
  Nanos at_;
};

__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

[[noreturn]] void fail_errno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::optional<std::string> read_whole_file(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// A count as a whole number, or with one decimal when a median fell between two.
std::string count_text(double value) {
  if (value == static_cast<double>(static_cast<long long>(value))) {
    return format("%lld", static_cast<long long>(value));
  }
  return format("%.1f", value);
}

std::string with_commas(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return value < 0 ? "-" + out : out;
}

std::optional<std::string> find_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view dirs = path;
  while (!dirs.empty()) {
    std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + std::string(name);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// A private folder for the callgrind files; removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "program_bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fail_errno("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// ---- The child on a pseudo-terminal ----------------------------------------------------------

struct Launch {
  std::vector<std::string> argv;  // argv[0] is the path executed
  std::string cwd;
  std::string term = kXterm;
  std::vector<std::string> env;  // NAME=value entries added to the inherited ones
};

// The parent's environment minus what would change how the programs start or draw.
bool inherited(std::string_view entry) {
  std::string_view name = entry.substr(0, entry.find('='));
  constexpr std::string_view kDropped[] = {"LINES", "COLUMNS", "LD_PRELOAD",
                                           "TERM",  "LANG",    "LC_ALL"};
  if (name.starts_with("DAZIDO_")) return false;
  return std::find(std::begin(kDropped), std::end(kDropped), name) == std::end(kDropped);
}

std::vector<std::string> child_environment(const Launch& launch) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (inherited(*e)) env.emplace_back(*e);
  }
  env.push_back("TERM=" + launch.term);
  env.emplace_back("LANG=C.UTF-8");
  env.insert(env.end(), launch.env.begin(), launch.env.end());
  return env;
}

std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

void write_raw(int fd, const char* text) {
  ssize_t ignored = write(fd, text, std::strlen(text));
  (void)ignored;
}

// The child's own session with the terminal as its controlling terminal and standard
// streams, nothing else open; returns what failed, or nullptr.
const char* take_terminal(int slave) {
  if (setsid() < 0) return "setsid";
  if (ioctl(slave, TIOCSCTTY, 0) < 0) return "TIOCSCTTY";
  for (int fd = 0; fd <= 2; ++fd) {
    if (dup2(slave, fd) < 0) return "dup2";
  }
  if (close_range(3, ~0U, 0) != 0) {
    for (int fd = 3; fd < 1024; ++fd) close(fd);
  }
  return nullptr;
}

// Between fork and exec: only async-signal-safe calls on data prepared before the fork.
[[noreturn]] void run_child(int slave, const char* cwd, char** argv, char** envp) {
  // Dispositions and the mask survive exec; the programs must start with the defaults.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &default_action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const char* failed = take_terminal(slave);
  if (failed == nullptr && chdir(cwd) != 0) failed = "chdir to the program folder";
  if (failed == nullptr) {
    execve(argv[0], argv, envp);
    failed = "exec";
  }
  write_raw(2, "program_bench child: cannot ");
  write_raw(2, failed);
  write_raw(2, "\r\n");
  _exit(127);
}

bool readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  int n = poll(&p, 1, timeout_ms);
  return n > 0 && (p.revents & POLLIN) != 0;
}

// The first field of /proc/<pid>/syscall is the number of the call the process is blocked
// in, or "running".
bool in_blocking_wait(pid_t pid) {
  std::optional<std::string> text = read_whole_file(format("/proc/%d/syscall", pid));
  if (!text || text->empty() || !std::isdigit(static_cast<unsigned char>((*text)[0]))) {
    return false;
  }
  long number = std::strtol(text->c_str(), nullptr, 10);
  constexpr long kWaits[] = {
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
  return std::find(std::begin(kWaits), std::end(kWaits), number) != std::end(kWaits);
}

bool command_line_has(pid_t pid, std::string_view name) {
  std::optional<std::string> text = read_whole_file(format("/proc/%d/cmdline", pid));
  return text && text->find(name) != std::string::npos;
}

// A descriptor that becomes readable when the child ends, so waiting for the end can block;
// -1 where the kernel has none.
int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

struct Exit {
  int status = 0;
  Nanos at = 0;  // when waitpid returned
  rusage usage{};
};

// One program on a fresh 80x25 pseudo-terminal. The parent keeps the slave open, so the
// master never reports a hang-up and FIONREAD on the slave tells what the child has not read.
class PtyChild {
 public:
  explicit PtyChild(const Launch& launch) {
    open_terminal();
    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env = child_environment(launch);
    std::vector<char*> argv = c_strings(args);
    std::vector<char*> envp = c_strings(env);
    forked_at_ = now_ns();
    pid_ = fork();
    if (pid_ == 0) run_child(slave_, launch.cwd.c_str(), argv.data(), envp.data());
    if (pid_ < 0) {
      int saved = errno;
      close_fds();
      errno = saved;
      fail_errno("fork");
    }
    pidfd_ = open_pidfd(pid_);
  }

  // Every child is killed and reaped after its measurement.
  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    close_fds();
  }

  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t pid() const { return pid_; }
  Nanos forked_at() const { return forked_at_; }
  const std::string& output() const { return output_; }

  void send(std::string_view bytes) {
    Deadline deadline(kStepMs);
    while (!bytes.empty()) {
      ssize_t n = write(master_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) fail_errno("writing to the terminal");
      if (deadline.passed()) throw std::runtime_error("the terminal does not take input");
      drain();  // the child may be blocked writing to us
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 1);
    }
  }

  // Blocks in poll on the master until `total` bytes have come; returns when the read that
  // completed them returned.
  Nanos wait_for_output(std::size_t total, int timeout_ms, std::string_view what) {
    Deadline deadline(timeout_ms);
    for (;;) {
      drain();
      if (output_.size() >= total) return now_ns();
      check_running(what);
      if (deadline.passed()) {
        throw std::runtime_error(format("timed out waiting for %zu bytes of output (%zu came): ",
                                        total, output_.size()) +
                                 std::string(what));
      }
      readable(master_, deadline.remaining_ms());
    }
  }

  // Drains the output until the program waits for a key (see idle_now), seen twice with no
  // output between. With `program`, the command line must also name it (after a hand-over).
  void wait_idle(int timeout_ms, std::string_view what, std::string_view program = {}) {
    Deadline deadline(timeout_ms);
    for (;;) {
      drain();
      check_running(what);
      if (idle_now(program)) {
        std::size_t seen = output_.size();
        readable(master_, kSettleMs);
        drain();
        if (output_.size() == seen && idle_now(program)) return;
        continue;
      }
      if (deadline.passed()) {
        throw std::runtime_error("timed out waiting until idle: " + std::string(what) +
                                 tail_of_output());
      }
      readable(master_, 1);  // /proc cannot wake us, so look again soon
    }
  }

  Exit wait_exit(int timeout_ms, std::string_view what) {
    Deadline deadline(timeout_ms);
    for (;;) {
      drain();
      Exit ended;
      pid_t done = wait4(pid_, &ended.status, WNOHANG, &ended.usage);
      if (done == pid_) {
        ended.at = now_ns();
        reaped_ = true;
        drain();
        return ended;
      }
      if (done < 0 && errno != EINTR) fail_errno("waitpid");
      if (deadline.passed()) {
        throw std::runtime_error("timed out waiting for the end of " + std::string(what));
      }
      // The pidfd wakes us at the exit; without one, look again every millisecond.
      pollfd p[2] = {{master_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
      poll(p, pidfd_ >= 0 ? 2 : 1, pidfd_ >= 0 ? deadline.remaining_ms() : 1);
    }
  }

 private:
  void open_terminal() {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) fail_errno("openpty");
    winsize size{kRows, kCols, 0, 0};
    if (ioctl(master_, TIOCSWINSZ, &size) != 0 ||
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0 ||
        fcntl(master_, F_SETFD, FD_CLOEXEC) != 0 || fcntl(slave_, F_SETFD, FD_CLOEXEC) != 0) {
      int saved = errno;
      close_fds();
      errno = saved;
      fail_errno("setting up the pseudo-terminal");
    }
  }

  void close_fds() {
    for (int* fd : {&master_, &slave_, &pidfd_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  void drain() {
    char buffer[8192];
    for (;;) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        return;  // EAGAIN: nothing more right now
      }
    }
  }

  // The program waits for a key: it has read all input sent, it is blocked in a poll or
  // select, and it has nothing more on the way to the terminal.
  bool idle_now(std::string_view program) const {
    int unread = 0;
    if (ioctl(slave_, FIONREAD, &unread) != 0 || unread != 0) return false;
    if (!in_blocking_wait(pid_)) return false;
    if (!program.empty() && !command_line_has(pid_, program)) return false;
    return !readable(master_, 0);
  }

  void check_running(std::string_view what) {
    int status = 0;
    if (reaped_ || waitpid(pid_, &status, WNOHANG) != pid_) return;
    reaped_ = true;
    drain();
    throw std::runtime_error(format("the program ended (status %d) during: ", status) +
                             std::string(what) + tail_of_output());
  }

  std::string tail_of_output() const {
    constexpr std::size_t kTail = 200;
    std::string tail = output_.size() > kTail ? output_.substr(output_.size() - kTail) : output_;
    for (char& c : tail) {
      if (static_cast<unsigned char>(c) < 32) c = '.';
    }
    return "\n  last output: \"" + tail + "\"";
  }

  int master_ = -1;
  int slave_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  Nanos forked_at_ = 0;
  std::string output_;
};

// ---- Launches --------------------------------------------------------------------------------

std::string program_path(const Options& options, std::string_view name) {
  return options.bin_dir + "/" + std::string(name);
}

Launch launch_of(const Options& options, std::string path, std::string_view term = kXterm) {
  Launch launch;
  launch.argv = {std::move(path)};
  launch.cwd = options.bin_dir;
  launch.term = term;
  return launch;
}

// ---- Bytes and writes per step ---------------------------------------------------------------

constexpr std::string_view kMenuFirst = "main menu, first frame";
constexpr std::string_view kMenuTyped = "a typed character at the menu";
constexpr std::string_view kHandOver = "hand-over to the D5 list";
constexpr std::string_view kD5First = "D5 list, first frame from an unknown screen";
constexpr std::string_view kTyped = "one typed character echoed at the end of the line";
constexpr std::string_view kCard = "clear + OLD FASHIONED card";
constexpr std::string_view kListAgain = "list redrawn after a card";
constexpr std::string_view kRefused = "refused line (text area scrolled three rows)";
constexpr std::string_view kScroll = "text area scrolled up one row (dense screen)";

// Keys sent at once, then the program is left to become idle. Steps without a label are
// taken but not reported; the first step of a session sends nothing.
struct Step {
  std::string_view keys;
  std::string_view label;
  std::string_view program = {};  // the program that must be waiting afterwards
};

struct Script {
  std::string path;
  std::vector<Step> steps;
};

std::vector<Script> scripts(const Options& options) {
  return {
      {program_path(options, "DAZIDO.EXE"),
       {{"", kMenuFirst}, {"5", kMenuTyped}, {"\r", kHandOver, "D5.EXE"}}},
      {program_path(options, "D5.EXE"),
       {{"", kD5First},
        {"1", kTyped},
        {"6", ""},
        {"\r", kCard},
        {" ", kListAgain},
        {"a", ""},
        {"b", ""},
        {"c", ""},
        {"\r", kRefused}}},
      {options.scroll_screen, {{"", ""}, {" ", kScroll}}},
  };
}

// The write calls the process has made so far: /proc/<pid>/io counts them, across exec
// too; the programs write to nothing but the terminal.
std::optional<long long> write_calls(pid_t pid) {
  std::optional<std::string> io = read_whole_file(format("/proc/%d/io", pid));
  std::size_t at = io ? io->find("syscw:") : std::string::npos;
  if (at == std::string::npos) return std::nullopt;
  return std::strtoll(io->c_str() + at + 6, nullptr, 10);
}

struct StepFigures {
  std::size_t bytes = 0;
  std::optional<std::size_t> writes;
};

struct StepSamples {
  std::string_view label;
  std::vector<double> bytes;
  std::vector<double> writes;
  bool writes_unknown = false;  // some session could not count them
};

struct ByteResults {
  std::string term;
  std::vector<StepSamples> steps;  // in the order they were first taken
  std::string d5_first_frame;      // from the first session
  std::size_t menu_first_bytes = 0;
  std::size_t hand_over_bytes = 0;

  StepSamples& samples(std::string_view label) {
    for (StepSamples& s : steps) {
      if (s.label == label) return s;
    }
    return steps.emplace_back(StepSamples{label, {}, {}});
  }
};

// One session: the figures of every step, in order.
std::vector<StepFigures> run_session(const Options& options, const std::string& term,
                                     const Script& script, std::string* first_frame) {
  PtyChild child(launch_of(options, script.path, term));
  std::vector<StepFigures> figures;
  std::optional<long long> before = 0;  // a new process has made no write calls
  for (const Step& step : script.steps) {
    if (!figures.empty()) before = write_calls(child.pid());
    std::size_t bytes_before = child.output().size();
    child.send(step.keys);
    std::string what =
        script.path + ", " + term + ", " +
        (step.label.empty() ? "keys \"" + std::string(step.keys) + "\"" : std::string(step.label));
    child.wait_idle(kStepMs, what, step.program);
    StepFigures& f = figures.emplace_back();
    f.bytes = child.output().size() - bytes_before;
    std::optional<long long> after = write_calls(child.pid());
    if (before && after) f.writes = static_cast<std::size_t>(*after - *before);
    if (figures.size() == 1 && first_frame != nullptr) *first_frame = child.output();
  }
  return figures;
}

ByteResults measure_bytes(const Options& options, const std::string& term) {
  ByteResults results;
  results.term = term;
  for (int session = 0; session < options.sessions; ++session) {
    for (const Script& script : scripts(options)) {
      bool keep = session == 0;
      std::string first_frame;
      std::vector<StepFigures> figures =
          run_session(options, term, script, keep ? &first_frame : nullptr);
      for (std::size_t i = 0; i < figures.size(); ++i) {
        std::string_view label = script.steps[i].label;
        if (keep && label == kD5First) results.d5_first_frame = first_frame;
        if (keep && label == kMenuFirst) results.menu_first_bytes = figures[i].bytes;
        if (keep && label == kHandOver) results.hand_over_bytes = figures[i].bytes;
        if (label.empty()) continue;
        StepSamples& samples = results.samples(label);
        samples.bytes.push_back(static_cast<double>(figures[i].bytes));
        if (figures[i].writes) {
          samples.writes.push_back(static_cast<double>(*figures[i].writes));
        } else {
          samples.writes_unknown = true;
        }
      }
    }
  }
  return results;
}

// ---- The report ------------------------------------------------------------------------------

enum class Verdict { kMet, kMissed, kNotMeasured };

std::string_view verdict_text(Verdict v) {
  switch (v) {
    case Verdict::kMet:
      return "met";
    case Verdict::kMissed:
      return "missed";
    case Verdict::kNotMeasured:
      return "not measured";
  }
  return "";
}

Verdict verdict(bool met) {
  return met ? Verdict::kMet : Verdict::kMissed;
}

struct Target {
  std::string what;
  std::string goal;
  std::string figure;
  Verdict result;
};

// The report's text, and the targets gathered on the way for the list at its end.
struct Report {
  std::string text;
  std::vector<Target> targets;

  void line(const std::string& s = {}) { text += s + "\n"; }
  void target(std::string what, std::string goal, std::string figure, Verdict result) {
    targets.push_back({std::move(what), std::move(goal), std::move(figure), result});
  }
};

std::string counted_text(double n, const char* what) {
  return count_text(n) + " " + what + (n == 1 ? "" : "s");
}

// Reference figures, measured when the targets were set: the fewest bytes that can make the
// terminal show the frame, and what ncurses sends for it.
struct Reference {
  std::string_view label;
  int floor_xterm;
  int ncurses_xterm;
  int floor_linux;
  int ncurses_linux;
};

constexpr Reference kReferences[] = {
    {kD5First, 520, 612, 537, 629},
    {kTyped, 1, 1, 1, 1},
    {kCard, 246, 260, 246, 259},
    {kScroll, 4, 15, 5, 15},
};

const Reference* reference_of(std::string_view label) {
  for (const Reference& r : kReferences) {
    if (r.label == label) return &r;
  }
  return nullptr;
}

std::string_view met_text(Verdict v) {
  return v == Verdict::kMet ? "yes" : v == Verdict::kMissed ? "no" : "?";
}

// Frames: bytes within 10% of the floor and below ncurses, in one write; the typed
// character: one byte. Writes that could not be counted leave a frame undecided.
Verdict step_verdict(bool typed, double bytes, std::optional<double> writes, int floor,
                     int ncurses) {
  if (typed) return verdict(bytes == 1);
  if (bytes > 1.10 * floor || bytes >= ncurses) return Verdict::kMissed;
  if (!writes) return Verdict::kNotMeasured;
  return verdict(*writes == 1);
}

// One table row; a step with reference figures also goes to the targets.
void report_step(const StepSamples& s, const std::string& term, Report& report) {
  double bytes = median(s.bytes);
  std::optional<double> writes;
  if (!s.writes_unknown) writes = median(s.writes);
  std::string writes_text = writes ? count_text(*writes) : "?";
  std::string label(s.label);
  const Reference* ref = reference_of(s.label);
  if (ref == nullptr) {
    report.line(format("| %s | %s | %s | – | – | – | – |", label.c_str(), count_text(bytes).c_str(),
                       writes_text.c_str()));
    return;
  }
  bool xterm = term == kXterm;
  int floor = xterm ? ref->floor_xterm : ref->floor_linux;
  int ncurses = xterm ? ref->ncurses_xterm : ref->ncurses_linux;
  bool typed = s.label == kTyped;
  Verdict v = step_verdict(typed, bytes, writes, floor, ncurses);
  report.line(format("| %s | %s | %s | %d | %d | %.2f | %s |", label.c_str(),
                     count_text(bytes).c_str(), writes_text.c_str(), floor, ncurses, bytes / floor,
                     std::string(met_text(v)).c_str()));
  std::string goal =
      typed ? "exactly 1 byte" : format("<= 1.10 x %d bytes, < %d, 1 write", floor, ncurses);
  std::string figure = counted_text(bytes, "byte") + " in " +
                       (writes ? counted_text(*writes, "write") : "uncounted writes");
  report.target(label + ", " + term, goal, figure, v);
}

void report_bytes(const ByteResults& results, Report& report) {
  report.line("### TERM=" + results.term);
  report.line();
  report.line("| step | bytes | writes | floor | ncurses | bytes / floor | target met |");
  report.line("|---|---:|---:|---:|---:|---:|---|");
  for (const StepSamples& s : results.steps) report_step(s, results.term, report);
  report.line();
}

void report_all_bytes(const Options& options, const std::vector<ByteResults>& all, Report& report) {
  report.line("## Bytes and writes per step");
  report.line();
  report.line(
      format("Median over %d session(s) per TERM; writes are the write calls counted in "
             "/proc/<pid>/io. Floor "
             "and ncurses are reference figures, measured when the targets were set. "
             "Target per frame: bytes <= 1.10 x floor, fewer than ncurses, and exactly "
             "1 write; for the typed character: exactly 1 byte.",
             options.sessions));
  report.line();
  for (const ByteResults& results : all) report_bytes(results, report);
}

// ---- Time to the first frame and across the hand-over ----------------------------------------

struct TimingInputs {
  std::string d5_frame;
  std::size_t d5_bytes = 0;
  std::size_t menu_bytes = 0;
  std::size_t hand_over_bytes = 0;
};

// The frame goes through the terminal's output processing (the programs switch it off, the
// stand-in does not), which turns each line feed into CR LF.
std::size_t bytes_through_cooked_terminal(std::string_view frame) {
  return frame.size() + static_cast<std::size_t>(std::count(frame.begin(), frame.end(), '\n'));
}

double time_true(const Options& options) {
  PtyChild child(launch_of(options, "/bin/true"));
  Exit ended = child.wait_exit(kStepMs, "/bin/true");
  return ms_between(child.forked_at(), ended.at);
}

Launch frame_writer_launch(const Options& options, const std::string& frame) {
  Launch launch = launch_of(options, options.frame_writer);
  launch.env.push_back("DAZIDO_FRAME=" + frame);
  return launch;
}

double time_frame_writer(const Options& options, const TimingInputs& in) {
  PtyChild child(frame_writer_launch(options, in.d5_frame));
  Nanos done = child.wait_for_output(bytes_through_cooked_terminal(in.d5_frame), kStepMs,
                                     "frame_writer's frame");
  return ms_between(child.forked_at(), done);
}

double time_first_frame(const Options& options, std::string_view program, std::size_t bytes) {
  PtyChild child(launch_of(options, program_path(options, program)));
  Nanos done = child.wait_for_output(bytes, kStepMs, std::string(program) + " first frame");
  return ms_between(child.forked_at(), done);
}

double time_hand_over(const Options& options, const TimingInputs& in) {
  PtyChild child(launch_of(options, program_path(options, "DAZIDO.EXE")));
  child.wait_idle(kStepMs, "DAZIDO.EXE first frame");
  child.send("5");
  child.wait_idle(kStepMs, "DAZIDO.EXE after \"5\"");
  std::size_t base = child.output().size();
  Nanos start = now_ns();
  child.send("\r");
  Nanos done = child.wait_for_output(base + in.hand_over_bytes, kStepMs, "the hand-over to D5");
  return ms_between(start, done);
}

struct Timing {
  std::vector<double> true_ms, frame_writer_ms, d5_ms, menu_ms, hand_over_ms;
};

Timing measure_timing(const Options& options, const TimingInputs& in) {
  Timing t;
  // Interleaved, so a slow spell of the machine touches every program alike.
  for (int round = 0; round < options.runs; ++round) {
    t.true_ms.push_back(time_true(options));
    t.frame_writer_ms.push_back(time_frame_writer(options, in));
    t.d5_ms.push_back(time_first_frame(options, "D5.EXE", in.d5_bytes));
    t.menu_ms.push_back(time_first_frame(options, "DAZIDO.EXE", in.menu_bytes));
    t.hand_over_ms.push_back(time_hand_over(options, in));
  }
  return t;
}

void report_timing(const Options& options, const Timing& t, Report& report) {
  double base = median(t.true_ms);
  report.line("## Time to the first frame");
  report.line();
  report.line(
      format("TERM=%s, median of %d round(s), programs interleaved in "
             "each round, each on a fresh pseudo-terminal. From just before fork to the "
             "read that completes the first frame (/bin/true: to waitpid's return; "
             "hand-over: from just before Enter is written to the read that completes "
             "the D5 list). Target: <= 1.2 x /bin/true.",
             kXterm, options.runs));
  report.line();
  report.line("| program | ms | x /bin/true | target met |");
  report.line("|---|---:|---:|---|");
  struct Row {
    const char* name;
    const std::vector<double>& samples;
    bool has_target;
  };
  const Row rows[] = {{"/bin/true", t.true_ms, false},
                      {"frame_writer (D5's first frame)", t.frame_writer_ms, false},
                      {"D5.EXE, first frame", t.d5_ms, true},
                      {"DAZIDO.EXE, first frame", t.menu_ms, true},
                      {"hand-over DAZIDO -> D5 list", t.hand_over_ms, true}};
  for (const Row& row : rows) {
    double ms = median(row.samples);
    double ratio = base > 0 ? ms / base : 0;
    bool met = ratio <= 1.2;
    report.line(format("| %s | %.3f | %.2f | %s |", row.name, ms, ratio,
                       row.has_target ? (met ? "yes" : "no") : "–"));
    if (row.has_target) {
      report.target(row.name, "<= 1.2 x /bin/true", format("%.3f ms, %.2f x", ms, ratio),
                    verdict(met));
    }
  }
  report.line();
}

// ---- Instructions under callgrind ------------------------------------------------------------

constexpr long long kNcursesInstructions = 1'100'000;

struct CallgrindFile {
  std::string path;
  std::string command;  // the "cmd:" line
  long long instructions = 0;
};

CallgrindFile read_callgrind_file(const std::string& path) {
  std::optional<std::string> text = read_whole_file(path);
  if (!text) throw std::runtime_error("callgrind wrote no file " + path);
  CallgrindFile file{path, {}, -1};
  std::string_view rest = *text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.starts_with("cmd:")) file.command = std::string(line.substr(4));
    for (std::string_view key : {"summary:", "totals:"}) {
      if (line.starts_with(key) && file.instructions < 0) {
        file.instructions = std::strtoll(std::string(line.substr(key.size())).c_str(), nullptr, 10);
      }
    }
  }
  if (file.instructions < 0) {
    throw std::runtime_error(
        format("no summary line in %s (%zu bytes)", path.c_str(), text->size()));
  }
  return file;
}

// The numbered dump files callgrind has written for one process id (the final file,
// "cg.<pid>", is made empty at start and written only at the end).
std::vector<std::string> callgrind_dumps(const std::string& dir, pid_t pid) {
  std::string prefix = format("cg.%d.", pid);
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class Callgrind {
 public:
  Callgrind(const Options& options, std::string valgrind, std::string dir)
      : options_(options), valgrind_(std::move(valgrind)), dir_(std::move(dir)) {
    fs::create_directories(dir_);
  }

  // From exec to the first frame: dump 1 is written just before the first wait for a key.
  long long first_frame(std::string_view program) {
    clear();
    PtyChild child(launch(program_path(options_, program), false));
    child.wait_idle(kValgrindMs, std::string(program) + " under callgrind");
    return read_callgrind_file(dump_file(child.pid(), 1)).instructions;
  }

  long long whole_run_true() {
    clear();
    PtyChild child(launch("/bin/true", false));
    child.wait_exit(kValgrindMs, "/bin/true under callgrind");
    return read_callgrind_file(final_file(child.pid())).instructions;
  }

  long long whole_run_frame_writer(const std::string& frame) {
    clear();
    Launch l = launch(options_.frame_writer, false);
    l.env.push_back("DAZIDO_FRAME=" + frame);
    PtyChild child(l);
    child.wait_for_output(bytes_through_cooked_terminal(frame), kValgrindMs,
                          "frame_writer under callgrind");
    child.send("\r");  // the terminal is line-buffered for the stand-in
    child.wait_exit(kValgrindMs, "frame_writer under callgrind");
    return read_callgrind_file(final_file(child.pid())).instructions;
  }

  // DAZIDO from Enter to its exec (the dump before execv) plus D5 from exec to the first
  // frame (its dump 1). The exec'd program keeps the pid and numbers its dumps from 1 again,
  // so DAZIDO's earlier dumps are removed first.
  long long hand_over() {
    clear();
    PtyChild child(launch(program_path(options_, "DAZIDO.EXE"), true));
    child.wait_idle(kValgrindMs, "DAZIDO.EXE under callgrind");
    child.send("5");
    child.wait_idle(kValgrindMs, "DAZIDO.EXE under callgrind, after \"5\"");
    for (const std::string& file : callgrind_dumps(dir_, child.pid())) fs::remove(file);
    child.send("\r");
    child.wait_idle(kValgrindMs, "the hand-over to D5 under callgrind", "D5.EXE");
    long long total = 0;
    bool menu_dump = false;
    bool list_dump = false;
    for (const std::string& path : callgrind_dumps(dir_, child.pid())) {
      CallgrindFile file = read_callgrind_file(path);
      if (file.command.find("DAZIDO.EXE") != std::string::npos) {
        total += file.instructions;
        menu_dump = true;
      } else if (file.command.find("D5.EXE") != std::string::npos &&
                 path == dump_file(child.pid(), 1)) {
        total += file.instructions;
        list_dump = true;
      }
    }
    if (!menu_dump || !list_dump) {
      throw std::runtime_error("callgrind did not write both dumps of the hand-over in " + dir_);
    }
    return total;
  }

 private:
  Launch launch(const std::string& program, bool trace_children) const {
    Launch l = launch_of(options_, valgrind_);
    l.argv = {valgrind_,
              "-q",
              "--tool=callgrind",
              "--callgrind-out-file=" + dir_ + "/cg.%p",
              "--dump-before=*wait_input*",
              "--dump-before=execv"};
    if (trace_children) l.argv.emplace_back("--trace-children=yes");
    l.argv.push_back(program);
    return l;
  }

  void clear() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
  }

  std::string dump_file(pid_t pid, int n) const {
    return format("%s/cg.%d.%d", dir_.c_str(), pid, n);
  }
  std::string final_file(pid_t pid) const { return format("%s/cg.%d", dir_.c_str(), pid); }

  const Options& options_;
  std::string valgrind_;
  std::string dir_;
};

void report_instructions(const Options& options, const TempDir& temp, const TimingInputs& in,
                         Report& report) {
  report.line("## Instructions (callgrind)");
  report.line();
  std::optional<std::string> valgrind = find_on_path("valgrind");
  std::string skipped;
  if (!options.callgrind) skipped = "Not measured: --no-callgrind.";
  if (options.callgrind && !valgrind) skipped = "Not measured: valgrind is not on PATH.";
  if (!skipped.empty()) {
    report.line(skipped);
    report.line();
    for (const char* what : {"D5.EXE", "DAZIDO.EXE", "hand-over DAZIDO -> D5 list"}) {
      report.target(what, "< 550,000 instructions", "–", Verdict::kNotMeasured);
    }
    return;
  }
  std::fprintf(stderr, "program_bench: instructions under callgrind\n");
  Callgrind callgrind(options, *valgrind, temp.file("callgrind"));
  struct Row {
    const char* name;
    long long instructions;
    bool has_target;
  };
  // One after another, each in its own folder state.
  long long true_count = callgrind.whole_run_true();
  long long writer_count = callgrind.whole_run_frame_writer(in.d5_frame);
  long long list_count = callgrind.first_frame("D5.EXE");
  long long menu_count = callgrind.first_frame("DAZIDO.EXE");
  long long hand_over_count = callgrind.hand_over();
  const Row rows[] = {
      {"/bin/true, whole run", true_count, false},
      {"frame_writer, whole run", writer_count, false},
      {"D5.EXE, exec to first frame", list_count, true},
      {"DAZIDO.EXE, exec to first frame", menu_count, true},
      {"hand-over DAZIDO -> D5 list", hand_over_count, true},
  };
  report.line(
      format("TERM=%s. Ratio to the ncurses reference of %s instructions; target: "
             "below half of it (< 550,000).",
             kXterm, with_commas(kNcursesInstructions).c_str()));
  report.line();
  report.line("| program | instructions | x ncurses reference | target met |");
  report.line("|---|---:|---:|---|");
  for (const Row& row : rows) {
    double ratio = static_cast<double>(row.instructions) / kNcursesInstructions;
    bool met = row.instructions < kNcursesInstructions / 2;
    report.line(format("| %s | %s | %.2f | %s |", row.name, with_commas(row.instructions).c_str(),
                       ratio, row.has_target ? (met ? "yes" : "no") : "–"));
    if (row.has_target) {
      report.target(row.name, "< 550,000 instructions",
                    format("%s (%.2f x ncurses)", with_commas(row.instructions).c_str(), ratio),
                    verdict(met));
    }
  }
  report.line();
}

// ---- Processor time while waiting for a key ---------------------------------------------------

struct CpuReading {
  double ms = 0;
  bool from_schedstat = true;
};

// Time on the processor so far: schedstat's nanoseconds, or utime + stime in clock ticks.
CpuReading cpu_so_far(pid_t pid) {
  if (std::optional<std::string> text = read_whole_file(format("/proc/%d/schedstat", pid))) {
    return {static_cast<double>(std::strtoull(text->c_str(), nullptr, 10)) / 1e6, true};
  }
  std::optional<std::string> stat = read_whole_file(format("/proc/%d/stat", pid));
  if (!stat) throw std::runtime_error(format("cannot read /proc/%d/stat", pid));
  // The fields after the command name (in parentheses, which may hold blanks).
  std::size_t close_paren = stat->rfind(')');
  std::vector<std::string> fields;
  std::string rest = stat->substr(close_paren + 2);
  for (std::size_t at = 0; at < rest.size();) {
    std::size_t blank = rest.find(' ', at);
    fields.push_back(rest.substr(at, blank - at));
    at = blank == std::string::npos ? rest.size() : blank + 1;
  }
  if (fields.size() < 13) throw std::runtime_error("unexpected /proc/<pid>/stat");
  // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
  double ticks =
      std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr);
  return {ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)), false};
}

CpuReading cpu_while_waiting(pid_t pid, int wait_ms) {
  CpuReading before = cpu_so_far(pid);
  timespec pause{wait_ms / 1000, static_cast<long>(wait_ms % 1000) * 1'000'000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
  CpuReading after = cpu_so_far(pid);
  return {after.ms - before.ms, after.from_schedstat};
}

void report_cpu(const Options& options, Report& report) {
  PtyChild child(launch_of(options, program_path(options, "D5.EXE")));
  child.wait_idle(kStepMs, "D5.EXE list");
  CpuReading at_list = cpu_while_waiting(child.pid(), options.wait_ms);
  child.send("16\r");
  child.wait_idle(kStepMs, "D5.EXE OLD FASHIONED card");
  CpuReading at_card = cpu_while_waiting(child.pid(), options.wait_ms);

  double limit = options.wait_ms / 2000.0;  // 1 ms per 2 s
  report.line("## Processor time while waiting for a key");
  report.line();
  report.line(format("D5.EXE, idle, watched for %d ms. Target: <= 1 ms per 2 s (<= %.3f ms here).",
                     options.wait_ms, limit));
  report.line();
  report.line("| where | CPU ms | source | target met |");
  report.line("|---|---:|---|---|");
  struct Row {
    const char* where;
    CpuReading reading;
  };
  for (const Row& row : {Row{"D5 list prompt", at_list}, Row{"OLD FASHIONED card", at_card}}) {
    bool met = row.reading.ms <= limit;
    const char* source =
        row.reading.from_schedstat ? "/proc/<pid>/schedstat" : "/proc/<pid>/stat (ticks)";
    report.line(
        format("| %s | %.3f | %s | %s |", row.where, row.reading.ms, source, met ? "yes" : "no"));
    report.target(format("CPU while waiting, %s", row.where), "<= 1 ms per 2 s",
                  format("%.3f ms in %d ms", row.reading.ms, options.wait_ms), verdict(met));
  }
  report.line();
}

// ---- Peak memory and file sizes --------------------------------------------------------------

constexpr long kMemoryTargetKib = 1536;  // 1.5 MiB

long vm_hwm_kib(pid_t pid) {
  std::optional<std::string> status = read_whole_file(format("/proc/%d/status", pid));
  std::size_t at = status ? status->find("VmHWM:") : std::string::npos;
  if (at == std::string::npos) throw std::runtime_error(format("no VmHWM for pid %d", pid));
  return std::strtol(status->c_str() + at + 6, nullptr, 10);
}

long peak_at_first_frame(const Options& options, std::string_view program) {
  PtyChild child(launch_of(options, program_path(options, program)));
  child.wait_idle(kStepMs, std::string(program) + " first frame");
  return vm_hwm_kib(child.pid());
}

long peak_after_card(const Options& options) {
  PtyChild child(launch_of(options, program_path(options, "D5.EXE")));
  child.wait_idle(kStepMs, "D5.EXE list");
  child.send("16\r");
  child.wait_idle(kStepMs, "D5.EXE card");
  child.send(" ");
  child.wait_idle(kStepMs, "D5.EXE list after the card");
  return vm_hwm_kib(child.pid());
}

// For programs that end by themselves: ru_maxrss of wait4 (KiB).
long peak_of_whole_run(const Launch& launch, std::string_view key, std::size_t output_first) {
  PtyChild child(launch);
  if (output_first > 0) child.wait_for_output(output_first, kStepMs, launch.argv[0]);
  if (!key.empty()) child.send(key);
  Exit ended = child.wait_exit(kStepMs, launch.argv[0]);
  if (!WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0) {
    throw std::runtime_error(
        format("%s ended with status %d", launch.argv[0].c_str(), ended.status));
  }
  return ended.usage.ru_maxrss;
}

void report_memory(const Options& options, const TimingInputs& in, Report& report) {
  struct Row {
    std::string name;
    long kib;
    const char* source;
    bool has_target;
  };
  constexpr const char* kHwm = "VmHWM, idle";
  constexpr const char* kMaxRss = "ru_maxrss of wait4";
  std::vector<Row> rows;
  for (std::string_view program : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE"}) {
    rows.push_back({std::string(program) + ", first frame", peak_at_first_frame(options, program),
                    kHwm, true});
  }
  rows.push_back({"D5.EXE, after a card and the list again", peak_after_card(options), kHwm, true});
  rows.push_back({"D8.EXE, whole run",
                  peak_of_whole_run(launch_of(options, program_path(options, "D8.EXE")), "", 0),
                  kMaxRss, true});
  rows.push_back({"/bin/true, whole run", peak_of_whole_run(launch_of(options, "/bin/true"), "", 0),
                  kMaxRss, false});
  rows.push_back({"frame_writer, whole run",
                  peak_of_whole_run(frame_writer_launch(options, in.d5_frame), "\r",
                                    bytes_through_cooked_terminal(in.d5_frame)),
                  kMaxRss, false});

  report.line("## Peak memory");
  report.line();
  report.line(
      "Target for the programs: < 1.5 MiB (1,536 KiB). ru_maxrss also counts the "
      "benchmark's own forked copy before exec, so those rows are an upper bound: /bin/true "
      "shows that floor.");
  report.line();
  report.line("| program | peak KiB | source | target met |");
  report.line("|---|---:|---|---|");
  for (const Row& row : rows) {
    bool met = row.kib < kMemoryTargetKib;
    report.line(format("| %s | %ld | %s | %s |", row.name.c_str(), row.kib, row.source,
                       row.has_target ? (met ? "yes" : "no") : "–"));
    if (row.has_target) {
      report.target(row.name, "< 1.5 MiB", format("%ld KiB", row.kib), verdict(met));
    }
  }
  report.line();
}

void report_file_sizes(const Options& options, Report& report) {
  report.line("## File sizes");
  report.line();
  report.line("| file | bytes |");
  report.line("|---|---:|");
  std::vector<std::string> files;
  for (const char* name : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE", "D8.EXE"}) {
    files.push_back(program_path(options, name));
  }
  files.push_back(options.frame_writer);
  for (const std::string& file : files) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) fail_errno("cannot stat " + file);
    report.line(format("| %s | %s |", fs::path(file).filename().c_str(),
                       with_commas(static_cast<long long>(info.st_size)).c_str()));
  }
  report.line();
}

void report_targets(Report& report) {
  report.line("## Targets");
  report.line();
  for (const Target& t : report.targets) {
    report.line("- " + t.what + " (" + t.goal + "): " + t.figure + " — " +
                std::string(verdict_text(t.result)));
  }
}

// ---- Putting it together ---------------------------------------------------------------------

void check_files(const Options& options) {
  std::vector<std::string> needed = {options.frame_writer, options.scroll_screen, "/bin/true"};
  for (const char* name : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE", "D8.EXE"}) {
    needed.push_back(program_path(options, name));
  }
  for (const std::string& file : needed) {
    if (access(file.c_str(), X_OK) != 0) fail_errno("cannot run " + file);
  }
}

TimingInputs timing_inputs(const ByteResults& xterm) {
  TimingInputs in;
  in.d5_frame = xterm.d5_first_frame;
  in.d5_bytes = xterm.d5_first_frame.size();
  in.menu_bytes = xterm.menu_first_bytes;
  in.hand_over_bytes = xterm.hand_over_bytes;
  if (in.d5_frame.empty() || in.d5_frame.find('\0') != std::string::npos) {
    throw std::runtime_error("D5's first frame is empty or holds a NUL byte");
  }
  return in;
}

void run(const Options& options) {
  check_files(options);
  TempDir temp;
  Report report;
  report.line("# Whole-program benchmark");
  report.line();
  report.line(format("Programs from %s; %d timing round(s), %d byte session(s) per TERM.",
                     options.bin_dir.c_str(), options.runs, options.sessions));
  report.line();

  std::vector<ByteResults> bytes;
  for (const char* term : {kXterm, kLinux}) {
    std::fprintf(stderr, "program_bench: bytes and writes, TERM=%s\n", term);
    bytes.push_back(measure_bytes(options, term));
  }
  report_all_bytes(options, bytes, report);
  TimingInputs in = timing_inputs(bytes.front());

  std::fprintf(stderr, "program_bench: timing, %d round(s)\n", options.runs);
  report_timing(options, measure_timing(options, in), report);
  report_instructions(options, temp, in, report);
  std::fprintf(stderr, "program_bench: processor time while waiting, memory\n");
  report_cpu(options, report);
  report_memory(options, in, report);
  report_file_sizes(options, report);
  report_targets(report);
  std::fputs(report.text.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    run(parse_options(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "program_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
