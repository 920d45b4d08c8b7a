// Starting a child on a pseudo-terminal, pumping its output into libvterm, and reaping it.
#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "tests/support/unprivileged.h"

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Stands for "reaped by someone else"; no real wait status has all bits set.
constexpr int kLostStatus = -1;

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), "PtySession: " + what);
}

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

Clock::time_point deadline_after(int timeout_ms) {
  return Clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
}

// Owns a descriptor until released, so a throwing constructor leaks nothing.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = other.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Moves a descriptor to 3 or above (close-on-exec), so that setting up the child's 0, 1 and 2
// cannot overwrite it even when the test process runs with some of those closed.
int above_stdio(int fd) {
  if (fd < 0 || fd > 2) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  int saved = errno;
  close(fd);
  errno = saved;
  return moved;
}

Fd open_or_throw(const std::string& path, int flags) {
  int fd = above_stdio(open(path.c_str(), flags | O_CLOEXEC, 0644));
  if (fd < 0) throw_errno("cannot open " + path);
  return Fd(fd);
}

std::string_view name_of(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

bool unset_by(std::string_view name, const std::vector<std::string>& unset) {
  return std::any_of(unset.begin(), unset.end(), [name](std::string_view pattern) {
    if (pattern.ends_with('*')) return name.starts_with(pattern.substr(0, pattern.size() - 1));
    return name == pattern;
  });
}

// Set by the terminal the tests run in to say which it is, and the mouse switch: they would
// change what the child asks of the pty's terminal, so a child has them only from `env`.
constexpr std::string_view kTerminalIdentity[] = {"VTE_VERSION",     "XTERM_VERSION",
                                                  "KONSOLE_VERSION", "WT_SESSION",
                                                  "KITTY_WINDOW_ID", "DAZIDO_MOUSE"};

// The inherited environment with TERM and the extra variables applied. LINES and COLUMNS are
// dropped so the child takes its size from the pty rather than from the test's shell.
std::vector<std::string> child_environment(const SessionOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string_view name = name_of(*e);
    if (name == "TERM" || name == "LINES" || name == "COLUMNS") continue;
    if (std::ranges::find(kTerminalIdentity, name) != std::end(kTerminalIdentity)) continue;
    if (unset_by(name, options.unset_env)) continue;
    env.emplace_back(*e);
  }
  auto set = [&env](const std::string& name, const std::string& value) {
    std::erase_if(env, [&](const std::string& entry) { return name_of(entry) == name; });
    env.push_back(name + "=" + value);
  };
  if (!options.term.empty()) set("TERM", options.term);
  for (const auto& [name, value] : options.env) set(name, value);
  return env;
}

std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

void write_all_raw(int fd, const char* text) {
  size_t len = strlen(text);
  while (len > 0) {
    ssize_t n = write(fd, text, len);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    text += n;
    len -= static_cast<size_t>(n);
  }
}

[[noreturn]] void child_fail(const char* what, const char* path) {
  write_all_raw(2, "pty_session: cannot ");
  write_all_raw(2, what);
  write_all_raw(2, " ");
  write_all_raw(2, path);
  write_all_raw(2, "\r\n");
  _exit(127);
}

// Runs between fork and exec, so it only makes async-signal-safe calls on prepared data.
[[noreturn]] void run_child(int slave, int stdin_fd, int stdout_fd, const char* cwd, char** argv,
                            char** envp, bool unprivileged) {
  // Ignored signals and the blocked mask survive exec; the child must start with defaults.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &dfl, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  if (setsid() < 0) child_fail("setsid", "");
  if (ioctl(slave, TIOCSCTTY, 0) < 0) child_fail("make controlling terminal", "");
  for (int fd = 0; fd <= 2; ++fd) {
    if (dup2(slave, fd) < 0) child_fail("dup2", "");
  }
  if (stdin_fd >= 0 && dup2(stdin_fd, 0) < 0) child_fail("redirect", "stdin");
  if (stdout_fd >= 0 && dup2(stdout_fd, 1) < 0) child_fail("redirect", "stdout");
  // Nothing of the test process leaks into the child beyond 0, 1 and 2.
  if (close_range(3, ~0U, 0) != 0) {
    rlimit lim{};
    int top = getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY
                  ? static_cast<int>(std::min<rlim_t>(lim.rlim_cur, 65536))
                  : 65536;
    for (int fd = 3; fd < top; ++fd) close(fd);
  }
  if (unprivileged && !drop_root()) child_fail("give up root", "");
  if (cwd[0] != '\0' && chdir(cwd) != 0) child_fail("chdir to", cwd);
  execve(argv[0], argv, envp);
  child_fail("exec", argv[0]);
}

}  // namespace

PtySession::PtySession(const SessionOptions& options)
    : screen_(options.feed_emulator ? options.rows : 1, options.feed_emulator ? options.cols : 1),
      reply_to_queries_(options.reply_to_queries),
      feed_emulator_(options.feed_emulator) {
  if (options.argv.empty()) throw std::invalid_argument("PtySession: argv is empty");
  if (options.stdin_null + !options.stdin_file.empty() + options.stdin_pipe > 1) {
    throw std::invalid_argument("PtySession: more than one of stdin_null, stdin_file, stdin_pipe");
  }

  // Everything the child needs is built here; after fork it only makes system calls.
  std::vector<std::string> args = options.argv;
  std::vector<std::string> env = child_environment(options);
  std::vector<char*> argv = c_strings(args);
  std::vector<char*> envp = c_strings(env);
  std::string cwd = options.cwd;

  Fd in_fd;
  if (!options.stdin_file.empty()) in_fd = open_or_throw(options.stdin_file, O_RDONLY);
  if (options.stdin_null) in_fd = open_or_throw("/dev/null", O_RDONLY);
  Fd in_writer;
  if (options.stdin_pipe) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw_errno("pipe2");
    in_fd = Fd(above_stdio(ends[0]));
    in_writer = Fd(above_stdio(ends[1]));
    if (in_fd.get() < 0 || in_writer.get() < 0) throw_errno("moving the pipe descriptors");
  }
  Fd out_fd;
  if (!options.stdout_file.empty()) {
    out_fd = open_or_throw(options.stdout_file, O_WRONLY | O_CREAT | O_TRUNC);
  }

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw_errno("openpty");
  Fd master_fd(above_stdio(master));
  Fd slave_fd(above_stdio(slave));
  master = master_fd.get();
  slave = slave_fd.get();
  if (master < 0 || slave < 0) throw_errno("moving the pty descriptors");
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  // Only the master is non-blocking: the slave's open file is shared with the child's stdio.
  if (fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0) throw_errno("fcntl");
  // Read before the child exists, so nothing it does can race with this.
  if (tcgetattr(slave, &initial_modes_) != 0) throw_errno("tcgetattr");

  started_at_ = Clock::now();
  pid_t pid = fork();
  if (pid < 0) throw_errno("fork");
  if (pid == 0) {
    run_child(slave, in_fd.get(), out_fd.get(), cwd.c_str(), argv.data(), envp.data(),
              options.unprivileged);
  }
  pid_ = pid;
  master_ = master_fd.release();
  slave_ = slave_fd.release();
  stdin_writer_ = in_writer.release();
  // A pidfd lets poll() wake on the child's exit; without one the pump polls in short slices.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

PtySession::~PtySession() {
  if (pid_ > 0 && !status_) {
    // The unreaped child pins its process-group id, so this reaches only its own group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    reap(true);
  }
  for (int fd : {pidfd_, master_, slave_, stdin_writer_}) {
    if (fd >= 0) close(fd);
  }
}

void PtySession::send(std::string_view bytes, int timeout_ms) {
  auto deadline = deadline_after(timeout_ms);
  write_replies();
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) throw_errno("write to pty");
    // The child is not reading: keep reading its output so it can get back to reading input.
    int left = remaining_ms(deadline);
    if (left == 0) throw std::runtime_error("PtySession: the pty did not take the input in time");
    pollfd p{master_, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, left) < 0 && errno != EINTR) throw_errno("poll");
    if (p.revents & POLLIN) drain();
  }
}

void PtySession::write_stdin(std::string_view bytes) {
  if (stdin_writer_ < 0) throw std::logic_error("PtySession: no stdin pipe to write to");
  while (!bytes.empty()) {
    ssize_t n = write(stdin_writer_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw_errno("write to the stdin pipe");
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PtySession::close_stdin() {
  if (stdin_writer_ >= 0) close(stdin_writer_);
  stdin_writer_ = -1;
}

bool PtySession::wait_for(const std::function<bool(const VtermScreen&)>& pred, int timeout_ms) {
  auto deadline = deadline_after(timeout_ms);
  pump();
  while (!pred(screen_)) {
    int left = remaining_ms(deadline);
    if (left == 0) return false;
    pump_once(left);
  }
  return true;
}

bool PtySession::wait_for_text(std::string_view text, int timeout_ms) {
  return wait_for(
      [text](const VtermScreen& s) {
        for (const auto& row : s.rows()) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout_ms);
}

bool PtySession::wait_for_output(size_t total, int timeout_ms) {
  auto deadline = deadline_after(timeout_ms);
  pump();
  while (output_.size() < total) {
    // Once reaped, the pump has read all the child wrote: no more is coming.
    if (status_) return false;
    int left = remaining_ms(deadline);
    if (left == 0) return false;
    pump_once(left);
  }
  return true;
}

std::optional<int> PtySession::wait_exit(int timeout_ms) {
  auto deadline = deadline_after(timeout_ms);
  pump();
  while (!status_) {
    int left = remaining_ms(deadline);
    if (left == 0) return std::nullopt;
    pump_once(left);
  }
  // pump_once drained after reaping; once more in case the kernel's pty buffer work lagged.
  drain();
  int st = *status_;
  if (st == kLostStatus) throw std::runtime_error("PtySession: the child was reaped elsewhere");
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return std::nullopt;
}

void PtySession::pump() {
  drain();
  if (!status_) {
    reap(false);
    if (status_) drain();
  }
}

void PtySession::pump_for(int timeout_ms) {
  pump_once(std::max(0, timeout_ms));
}

void PtySession::pump_once(int timeout_ms) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
  nfds_t count = 1;
  if (!status_) {
    if (pidfd_ >= 0) {
      count = 2;
    } else {
      timeout_ms = std::min(timeout_ms, 10);
    }
  }
  if (poll(fds, count, timeout_ms) < 0 && errno != EINTR) throw_errno("poll");
  if (fds[0].revents != 0) drain();
  if (!status_) {
    reap(false);
    // Everything the child wrote is already queued on the pty; read it all now.
    if (status_) drain();
  }
}

void PtySession::drain() {
  char buf[65536];
  for (;;) {
    // On an empty master, read() first flushes the kernel's pending pty buffer work, so EAGAIN
    // means nothing written so far is left.
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      std::string_view chunk(buf, static_cast<size_t>(n));
      output_.append(chunk);
      if (feed_emulator_) screen_.feed(chunk);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: nothing more now. EIO would mean no slave is open, which cannot happen while
    // slave_ is held; end of data either way.
    break;
  }
  write_replies();
}

void PtySession::reap(bool block) {
  if (status_ || pid_ <= 0) return;
  int st = 0;
  pid_t r;
  do {
    r = wait4(pid_, &st, block ? 0 : WNOHANG, &usage_);
  } while (r < 0 && errno == EINTR);
  if (r == pid_ || r < 0) {
    exited_at_ = Clock::now();
    // r < 0 is ECHILD: someone else reaped it (SIGCHLD ignored); remember that, never hang.
    status_ = r == pid_ ? st : kLostStatus;
    if (pidfd_ >= 0) close(pidfd_);
    pidfd_ = -1;
  }
}

void PtySession::write_replies() {
  std::string replies = screen_.take_replies();
  if (!reply_to_queries_) return;
  pending_replies_ += replies;
  while (!pending_replies_.empty()) {
    ssize_t n = write(master_, pending_replies_.data(), pending_replies_.size());
    if (n > 0) {
      pending_replies_.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the child's input is full; try again on the next pump
    }
  }
}

void PtySession::resize(int rows, int cols) {
  // Output produced for the old size is laid out at the old size.
  pump();
  screen_.resize(rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw_errno("TIOCSWINSZ");
}

void PtySession::signal(int sig) {
  if (!status_ && kill(pid_, sig) != 0) throw_errno("kill");
}

size_t PtySession::unread_input() const {
  // The slave's input queue is what the child has still to read.
  int unread = 0;
  if (ioctl(slave_, FIONREAD, &unread) != 0) throw_errno("FIONREAD");
  return static_cast<size_t>(std::max(0, unread));
}

termios PtySession::modes() const {
  termios t{};
  if (tcgetattr(master_, &t) != 0) throw_errno("tcgetattr");
  return t;
}

namespace {

constexpr int kComparedChars[] = {VINTR, VQUIT, VERASE, VKILL,    VEOF,     VTIME,   VMIN,   VSTART,
                                  VSTOP, VSUSP, VEOL,   VREPRINT, VDISCARD, VWERASE, VLNEXT, VEOL2};

struct FlagName {
  tcflag_t bit;
  const char* name;
};

constexpr FlagName kIflags[] = {
    {IGNBRK, "IGNBRK"}, {BRKINT, "BRKINT"},   {IGNPAR, "IGNPAR"}, {PARMRK, "PARMRK"},
    {INPCK, "INPCK"},   {ISTRIP, "ISTRIP"},   {INLCR, "INLCR"},   {IGNCR, "IGNCR"},
    {ICRNL, "ICRNL"},   {IUCLC, "IUCLC"},     {IXON, "IXON"},     {IXANY, "IXANY"},
    {IXOFF, "IXOFF"},   {IMAXBEL, "IMAXBEL"}, {IUTF8, "IUTF8"},
};
constexpr FlagName kOflags[] = {
    {OPOST, "OPOST"}, {OLCUC, "OLCUC"},   {ONLCR, "ONLCR"}, {OCRNL, "OCRNL"},
    {ONOCR, "ONOCR"}, {ONLRET, "ONLRET"}, {OFILL, "OFILL"}, {OFDEL, "OFDEL"},
};
constexpr FlagName kCflags[] = {
    {CSTOPB, "CSTOPB"}, {CREAD, "CREAD"}, {PARENB, "PARENB"},
    {PARODD, "PARODD"}, {HUPCL, "HUPCL"}, {CLOCAL, "CLOCAL"},
};
constexpr FlagName kLflags[] = {
    {ISIG, "ISIG"},       {ICANON, "ICANON"},   {ECHO, "ECHO"},       {ECHOE, "ECHOE"},
    {ECHOK, "ECHOK"},     {ECHONL, "ECHONL"},   {NOFLSH, "NOFLSH"},   {TOSTOP, "TOSTOP"},
    {ECHOCTL, "ECHOCTL"}, {ECHOPRT, "ECHOPRT"}, {ECHOKE, "ECHOKE"},   {FLUSHO, "FLUSHO"},
    {PENDIN, "PENDIN"},   {IEXTEN, "IEXTEN"},   {EXTPROC, "EXTPROC"},
};
constexpr std::pair<int, const char*> kCharNames[] = {
    {VINTR, "VINTR"},   {VQUIT, "VQUIT"},       {VERASE, "VERASE"},     {VKILL, "VKILL"},
    {VEOF, "VEOF"},     {VSTART, "VSTART"},     {VSTOP, "VSTOP"},       {VSUSP, "VSUSP"},
    {VEOL, "VEOL"},     {VREPRINT, "VREPRINT"}, {VDISCARD, "VDISCARD"}, {VWERASE, "VWERASE"},
    {VLNEXT, "VLNEXT"}, {VEOL2, "VEOL2"},
};

template <size_t N>
std::string flag_list(const char* label, tcflag_t value, const FlagName (&names)[N],
                      std::string extra = "") {
  char hex[32];
  std::snprintf(hex, sizeof hex, "%s=0x%x[", label, static_cast<unsigned>(value));
  std::string out = hex;
  out += extra;
  for (const auto& f : names) {
    if ((value & f.bit) == f.bit) {
      if (out.back() != '[') out += ' ';
      out += f.name;
    }
  }
  return out + "]";
}

std::string control_char(cc_t c) {
  if (c == _POSIX_VDISABLE) return "undef";
  if (c == 0x7f) return "^?";
  if (c < 0x20) return std::string("^") + static_cast<char>(c + '@');
  return std::string(1, static_cast<char>(c));
}

}  // namespace

bool same_modes(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
      a.c_lflag != b.c_lflag) {
    return false;
  }
  for (int i : kComparedChars) {
    if (a.c_cc[i] != b.c_cc[i]) return false;
  }
  return true;
}

std::string describe_modes(const termios& t) {
  std::string size;
  switch (t.c_cflag & CSIZE) {
    case CS5:
      size = "CS5";
      break;
    case CS6:
      size = "CS6";
      break;
    case CS7:
      size = "CS7";
      break;
    default:
      size = "CS8";
      break;
  }
  std::string out =
      flag_list("iflag", t.c_iflag, kIflags) + " " + flag_list("oflag", t.c_oflag, kOflags) + " " +
      flag_list("cflag", t.c_cflag, kCflags, size) + " " + flag_list("lflag", t.c_lflag, kLflags);
  out += " VMIN=" + std::to_string(t.c_cc[VMIN]) + " VTIME=" + std::to_string(t.c_cc[VTIME]);
  for (const auto& [index, name] : kCharNames) {
    out += std::string(" ") + name + "=" + control_char(t.c_cc[index]);
  }
  return out;
}

}  // namespace testsupport
