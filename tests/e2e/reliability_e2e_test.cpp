// Long chains of hand-overs: every key reaches the program it was meant for, in order,
// and no descriptor outlives a hand-over, with no terminal at all and in one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/program_screens.h"
#include "tests/support/proc_reader.h"

namespace {

using e2e::eventually;
using e2e::expect_chain_ended;
using e2e::ProgramFolder;
using testsupport::Descriptors;
using testsupport::expected_screen;
using testsupport::open_descriptors;
using testsupport::PtySession;
using Clock = std::chrono::steady_clock;

// Failure guards only: a slow machine with sanitizers must never hit them.
constexpr auto kChainTimeout = std::chrono::seconds(120);
constexpr auto kSettleTimeout = std::chrono::seconds(20);
constexpr int kPtyTimeoutMs = 20000;

std::string describe(const Descriptors& d) {
  std::string out;
  for (const auto& [fd, target] : d.targets) {
    auto flags = d.flags.find(fd);
    out += "  " + std::to_string(fd) + " -> " + target + "  flags " +
           (flags == d.flags.end() ? "?" : flags->second) + "\n";
  }
  return out;
}

// A close-on-exec descriptor cannot outlive its program, so each program may open its own
// (the pipe that wakes its waits, say): only its number, kind and flags must stay the same.
Descriptors own_descriptors_by_kind(Descriptors d) {
  for (auto& [fd, target] : d.targets) {
    auto flags = d.flags.find(fd);
    if (flags == d.flags.end()) continue;
    const unsigned long bits = std::stoul(flags->second, nullptr, 8);
    if ((bits & O_CLOEXEC) != 0) target = target.substr(0, target.find('['));
  }
  return d;
}

// The flags count too: one such as O_NONBLOCK left on a shared standard stream is a leak.
::testing::AssertionResult same_descriptors(const Descriptors& before, const Descriptors& after) {
  const Descriptors a = own_descriptors_by_kind(before);
  const Descriptors b = own_descriptors_by_kind(after);
  if (a.targets == b.targets && a.flags == b.flags) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "descriptors before\n"
                                       << describe(before) << "after\n"
                                       << describe(after);
}

// Control characters written out, so a failure shows where line ends differ.
std::string visible(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Byte-for-byte equality of long transcripts, reporting only around the first difference.
::testing::AssertionResult same_bytes(std::string_view got, std::string_view want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = at > 160 ? at - 160 : 0;
  return ::testing::AssertionFailure()
         << "got " << got.size() << " bytes, expected " << want.size()
         << "; first difference at byte " << at << "\n--- got from byte " << from << ":\n"
         << visible(got.substr(from, 320)) << "\n--- expected from byte " << from << ":\n"
         << visible(want.substr(from, 320));
}

// Writes everything; a reader that has gone away makes this fail rather than raise SIGPIPE.
bool write_all(int fd, std::string_view bytes) {
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  ::sigaction(SIGPIPE, &old, nullptr);
  return bytes.empty();
}

// Starts a program with no terminal (a new session), standard input from `in_fd` and
// standard output into `out_fd`, and returns at once: the pid, or -1.
pid_t spawn_detached(const std::string& path, int in_fd, int out_fd, const std::string& cwd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  // Only 0, 1 and 2 go to the program, so whatever else it holds is its own.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::string arg0 = path;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

// Owns a started child: kills and reaps it if the test ends before the child does.
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : pid_(pid) {}
  ~ChildGuard() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;

  pid_t pid() const { return pid_; }
  // True once the child has ended; it stays unreaped, so its pid is not reused.
  bool ended() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }
  // The wait status once the child has ended, or nullopt after `timeout`.
  std::optional<int> wait_exit(Clock::duration timeout) {
    int status = 0;
    const bool reaped =
        eventually([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
    if (!reaped) return std::nullopt;
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// Owns a descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A file another process is writing, read as it grows.
class GrowingFile {
 public:
  explicit GrowingFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  const std::string& bytes() {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd_.get(), buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text_.append(buf, static_cast<size_t>(n));
    }
    return text_;
  }

 private:
  Fd fd_;
  std::string text_;
};

// The redirected output of the menu and of a list, up to and with their prompts, as
// visit_transcript() in chain_e2e_test.cpp builds them.
std::string menu_bytes() {
  return e2e::screen_bytes(e2e::menu_placements(), e2e::kMenuPromptRow - 1) + e2e::kMenuPrompt;
}
std::string list_bytes(const e2e::ExpectedCategory& c) {
  return e2e::screen_bytes(c.list, c.prompt_row - 1) + e2e::kListPrompt;
}

// What follows a menu for "5\r99\r": two hand-overs, ending at the menu again.
std::string round_trip_bytes() {
  return std::string("5\r\n")          // the selection echoed with its line end
         + "\r\n"                      // the clear writes nothing; one empty line
         + "\r\n"                      // the hand-over's line end
         + list_bytes(e2e::kMartinis)  // D5's list and prompt
         + "99\r\n"                    // back, with no clear
         + "\r\n"                      // the hand-over's line end
         + menu_bytes();               // DAZIDO again
}

TEST(LongChain, ThousandHandOversLoseNothingAndLeakNoDescriptor) {
  constexpr int kRoundTrips = 500;  // two hand-overs each
  ProgramFolder dir;
  int in_fds[2];
  ASSERT_EQ(::pipe2(in_fds, O_CLOEXEC), 0);
  Fd in_read(in_fds[0]);
  Fd in_write(in_fds[1]);
  const std::string out_path = dir.file("out.txt");
  Fd out(::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  ASSERT_GE(out.get(), 0);
  GrowingFile output(out_path);

  ChildGuard child(spawn_detached(dir.file("DAZIDO.EXE"), in_read.get(), out.get(), dir.str()));
  ASSERT_GT(child.pid(), 0);
  in_read.reset();  // the program's copy is the only reader: its end shows as the pipe's end
  out.reset();

  // Waits until the output is exactly `want` and the program waits for a key.
  auto settles_at = [&](const std::string& want, Clock::duration timeout) {
    const auto start = Clock::now();
    eventually(
        [&] {
          const std::string& got = output.bytes();
          if (got.size() > want.size() || want.compare(0, got.size(), got) != 0) return true;
          if (child.ended()) return true;
          return got.size() == want.size() && testsupport::sleeps_waiting_for_input(child.pid());
        },
        timeout);
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);
    ::testing::AssertionResult same = same_bytes(output.bytes(), want);
    if (!same) return same << "\n(after " << waited.count() << " s)";
    if (!testsupport::sleeps_waiting_for_input(child.pid())) {
      return ::testing::AssertionFailure()
             << "the output is complete but the program is not waiting for input after "
             << waited.count() << " s" << (child.ended() ? " (it has ended)" : "");
    }
    return ::testing::AssertionSuccess();
  };

  std::string want = menu_bytes();
  ASSERT_TRUE(settles_at(want, kSettleTimeout)) << "the first menu";
  const Descriptors at_start = open_descriptors(child.pid());
  ASSERT_FALSE(at_start.targets.empty());

  std::string bulk;
  for (int i = 0; i < kRoundTrips; ++i) {
    bulk += "5\r99\r";
    want += round_trip_bytes();
  }
  ASSERT_TRUE(write_all(in_write.get(), bulk));
  ASSERT_TRUE(settles_at(want, kChainTimeout)) << "after " << kRoundTrips << " round trips";
  EXPECT_TRUE(same_descriptors(at_start, open_descriptors(child.pid())))
      << "after " << 2 * kRoundTrips << " hand-overs";

  ASSERT_TRUE(write_all(in_write.get(), "8\r"));
  in_write.reset();
  want += std::string("8\r\n") + "\r\n" + "\r\n";  // the selection, the empty line, D8
  const std::optional<int> status = child.wait_exit(kSettleTimeout);
  ASSERT_TRUE(status.has_value()) << "D8 did not end within the time allowed";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(same_bytes(output.bytes(), want));
}

// One burst through menu, category, card and back, three times over; a key lost or
// taken by the wrong program would leave a different screen at the end.
const char* const kRoundBurst[] = {
    "5\r",   // menu -> D5
    "16\r",  // OLD FASHIONED
    "q",     // the card's key: the list again
    "99\r",  // -> DAZIDO
    "6\r",   // -> D6
    "3\r",   // KIR
    "x",     // the list again
    "99\r",  // -> DAZIDO
    "7\r",   // -> D7
    "5\r",   // IRISH COFFEE, shown at the end of the burst
};
const e2e::ExpectedDrink& burst_end_card() {
  return e2e::kCoffee.drinks[5 - 1];
}
const char* const kWayOut[] = {
    "z",     // the card's key: the list again
    "99\r",  // -> DAZIDO
    "8\r",   // -> D8, which ends the chain
};

std::string joined(const auto& keys) {
  std::string out;
  for (const char* k : keys) out += k;
  return out;
}

TEST(LongChain, BurstOfKeysAtEveryPromptArrivesInOrder) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send(joined(kRoundBurst));
  ASSERT_TRUE(e2e::shows_card(s, burst_end_card()));
  s.send(joined(kWayOut));
  ASSERT_EQ(s.wait_exit(kPtyTimeoutMs), 0);
  expect_chain_ended(s);
}

// Everything typed before the menu is even drawn, while the terminal is still in the
// line mode it was found in: kept for the programs, in order, Enter included.
TEST(LongChain, WholeVisitTypedBeforeTheFirstScreen) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  s.send(joined(kRoundBurst) + joined(kWayOut));
  ASSERT_EQ(s.wait_exit(kPtyTimeoutMs), 0) << s.screen().text();
  expect_chain_ended(s);
}

// The hand-over puts the terminal back before the next program starts, and that
// program takes it again; an Enter typed in between still ends the next program's
// line. A stand-in D5 holds the hand-over open until the keys are typed, then
// becomes the real D5.
TEST(LongChain, EnterTypedDuringAHandOverReachesTheNextProgram) {
  namespace fs = std::filesystem;
  ProgramFolder dir;
  fs::remove(dir.path() / "D5.EXE");  // the link, so the stand-in cannot overwrite the program
  fs::create_symlink(e2e::program("D5.EXE"), dir.path() / "REAL5.EXE");
  dir.write("D5.EXE",
            "#!/bin/sh\n"
            ": > started\n"
            "while [ ! -e go ]; do sleep 0.01; done\n"
            "exec ./REAL5.EXE\n",
            true);
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send("5\r");
  ASSERT_TRUE(eventually(
      [&] {
        s.pump();
        return fs::exists(dir.path() / "started");
      },
      kSettleTimeout));
  s.send("16\r");
  dir.write("go", "");
  ASSERT_TRUE(e2e::shows_card(s, e2e::kMartinis.drinks[16 - 1]));
  s.send("q99\r8\r");
  ASSERT_EQ(s.wait_exit(kPtyTimeoutMs), 0) << s.screen().text();
  expect_chain_ended(s);
}

// Round trips from the menu into each category and back; whatever the console opens
// for the terminal is closed again by every hand-over.
TEST(LongChain, DescriptorsAcrossHandOversInATerminal) {
  struct Step {
    const char* entry;
    const e2e::ExpectedCategory& category;
  };
  const Step steps[] = {
      {"5", e2e::kMartinis}, {"5", e2e::kMartinis}, {"6", e2e::kChampagne}, {"7", e2e::kCoffee}};
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  const pid_t pid = s.pid();
  auto settled = [&] {
    return eventually([&] { return testsupport::sleeps_waiting_for_input(pid); }, kSettleTimeout);
  };
  ASSERT_TRUE(e2e::shows_menu(s));
  ASSERT_TRUE(settled());
  const Descriptors at_start = open_descriptors(pid);
  ASSERT_FALSE(at_start.targets.empty());
  for (const Step& step : steps) {
    s.send(std::string(step.entry) + "\r");
    ASSERT_TRUE(e2e::shows_list(s, step.category)) << step.entry;
    ASSERT_TRUE(settled()) << step.entry;
    s.send("99\r");
    ASSERT_TRUE(e2e::shows_menu(s)) << step.entry;
    ASSERT_TRUE(settled()) << step.entry;
    EXPECT_TRUE(same_descriptors(at_start, open_descriptors(pid))) << "back from " << step.entry;
  }
  s.send("8\r");
  ASSERT_EQ(s.wait_exit(kPtyTimeoutMs), 0);
  expect_chain_ended(s);
}

}  // namespace
