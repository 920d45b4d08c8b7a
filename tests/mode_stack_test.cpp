// The undo stack of terminal modes: what each way out writes and puts back, in which
// order. Each case runs in a child of its own (the stack lives for the whole process, as
// the signal handlers need it), writing its bytes into a pipe the test reads.
#include "console/terminal/posix/mode_stack.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

namespace mode_stack = console::terminal::mode_stack;

void put(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

struct ChildRun {
  std::string written;  // everything the child's steps wrote to the pipe
  int status = -1;
};

// Runs `body` in a child with the pipe's write end; returns what reached the pipe.
ChildRun run_in_child(const std::function<void(int out)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    body(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildRun run;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    run.written.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  ::waitpid(child, &run.status, 0);
  return run;
}

// A pseudo-terminal whose modes a child changes; the parent reads them back.
class Pty {
 public:
  Pty() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0) ::tcgetattr(slave_, &found_);
  }
  ~Pty() {
    ::close(master_);
    ::close(slave_);
  }
  int slave() const { return slave_; }
  const termios& found() const { return found_; }
  termios now() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  // The found modes with echo and line mode off, as raw mode would have them.
  termios changed() const {
    termios t = found_;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    return t;
  }
  // Switches echo and line mode off, as raw mode would, with its undo step.
  void push_raw() const {
    termios raw = changed();
    mode_stack::push_modes(slave_, found_, raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  termios found_{};
};

bool echo_on(const termios& t) {
  return (t.c_lflag & ECHO) != 0;
}

// Bytes of the newest step first: a mode switched on later may depend on an earlier one.
// The normal way out hands them to the caller (which writes them with the last frame and
// places the cursor itself), then puts the terminal's modes back.
TEST(ModeStack, NormalEndingUndoesNewestFirstThenTheModes) {
  Pty pty;
  ChildRun run = run_in_child([&](int out) {
    mode_stack::push_bytes(out, "<keypad off>", "<keypad on>");
    pty.push_raw();
    mode_stack::push_bytes(out, "<cursor shown>", "<cursor hidden>");
    mode_stack::set_exit_cursor("<cursor placed>");
    std::string undo;
    mode_stack::take_undo_bytes(undo);
    if (echo_on(pty.now())) ::_exit(1);  // the modes wait until the bytes are out
    put(out, undo);
    mode_stack::restore_modes();
    mode_stack::undo_all_now();  // nothing is left to undo
  });
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_EQ(run.written, "<cursor shown><keypad off>");
  EXPECT_TRUE(echo_on(pty.now()));
}

// What a fatal signal's handler runs: the bytes newest first, then the cursor to where the
// console's cursor stands (after them, since giving back a scroll region may home it),
// then the modes; everything is forgotten after it.
TEST(ModeStack, EmergencyRunFromASignalHandler) {
  Pty pty;
  ChildRun run = run_in_child([&](int out) {
    mode_stack::push_bytes(out, "<keypad off>", "<keypad on>");
    pty.push_raw();
    int region = mode_stack::push_bytes(out, {}, {});
    mode_stack::set_bytes(region, "<region whole>", {});
    mode_stack::set_exit_cursor("<cursor placed>");
    struct sigaction sa {};
    sa.sa_handler = [](int) {
      mode_stack::undo_all_now();
      mode_stack::undo_all_now();  // a second run finds nothing left
    };
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGUSR1, &sa, nullptr);
    ::raise(SIGUSR1);
  });
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_EQ(run.written, "<region whole><keypad off><cursor placed>");
  EXPECT_TRUE(echo_on(pty.now()));
}

// A stop hands everything back but keeps the steps; the continue switches them on again,
// oldest first, modes included.
TEST(ModeStack, SuspendKeepsTheStepsForResume) {
  Pty pty;
  ChildRun run = run_in_child([&](int out) {
    mode_stack::push_bytes(out, "<keypad off>", "<keypad on>");
    pty.push_raw();
    mode_stack::push_bytes(out, "<cursor shown>", "<cursor hidden>");
    mode_stack::suspend_now();
    if (!echo_on(pty.now())) ::_exit(1);
    put(out, "|");
    mode_stack::resume_now();
    if (echo_on(pty.now())) ::_exit(2);
  });
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_EQ(run.written, "<cursor shown><keypad off>|<keypad on><cursor hidden>");
}

// Before exec the stack is run the normal way, and the next program starts with nothing
// left of this one's: the steps are forgotten and the terminal is as it was found.
TEST(ModeStack, RunBeforeExecLeavesNothingForTheNextProgram) {
  Pty pty;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    pty.push_raw();
    mode_stack::push_bytes(fds[1], "<keypad off>", "<keypad on>");
    std::string undo;
    mode_stack::take_undo_bytes(undo);
    put(fds[1], undo);
    mode_stack::restore_modes();
    // The next program: a shell that reports whether the terminal echoes.
    ::dup2(pty.slave(), STDIN_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    ::execl("/bin/sh", "sh", "-c", "stty -a | grep -o -- '-\\?echo ' | head -n 1", nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string written;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    written.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(written, "<keypad off>echo \n");
}

}  // namespace
