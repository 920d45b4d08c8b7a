// The wait for input: it ends for input, for a notice that came before it or while it
// blocks, and at its time limit. Each case runs in a child of its own, with standard
// input a pipe, since the handlers and the wake pipe belong to the whole process.
#include "console/terminal/key_input.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "console/terminal/signals.h"

namespace {

namespace key_input = console::terminal::key_input;
namespace signals = console::terminal::signals;
using key_input::Woken;

constexpr unsigned kChildSeconds = 10;

// Runs `body` in a child whose standard input is an empty pipe kept open, with the
// notices' handlers installed; `body` returns how the wait ended. The child's exit code
// is that answer, or 100 + the answer of a second wait after the first.
int woken_in_child(const std::function<int(pid_t parent_of_input)>& body) {
  int in[2];
  if (::pipe(in) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    // A wait that never ends fails the test in seconds: the alarm ends the child.
    ::alarm(kChildSeconds);
    ::dup2(in[0], STDIN_FILENO);
    signals::install();
    ::_exit(body(::getpid()));
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  ::close(in[0]);
  ::close(in[1]);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int code(Woken w) {
  return static_cast<int>(w);
}

TEST(WaitInput, EndsAtItsTimeLimitWhenNothingComes) {
  EXPECT_EQ(woken_in_child([](pid_t) { return code(key_input::wait_input(20)); }),
            code(Woken::kTimeout));
}

TEST(WaitInput, NoticeBeforeTheWaitEndsItAtOnce) {
  struct Case {
    int sig;
    Woken expected;
  };
  for (Case c : {Case{SIGWINCH, Woken::kRedraw}, Case{SIGINT, Woken::kInterrupt}}) {
    // A forever wait: only the flag left before it can end it.
    int got = woken_in_child([c](pid_t self) {
      ::kill(self, c.sig);
      return code(key_input::wait_input(key_input::kForever));
    });
    EXPECT_EQ(got, code(c.expected)) << "signal " << c.sig;
  }
}

TEST(WaitInput, NoticeDuringTheWaitEndsIt) {
  for (int sig : {SIGWINCH, SIGINT, SIGCONT}) {
    int got = woken_in_child([sig](pid_t self) {
      // A helper process signals while the wait blocks (or just before it: either way
      // the wait must end).
      if (::fork() == 0) {
        ::usleep(30'000);
        ::kill(self, sig);
        ::_exit(0);
      }
      return code(key_input::wait_input(key_input::kForever));
    });
    EXPECT_EQ(got, code(sig == SIGINT ? Woken::kInterrupt : Woken::kRedraw)) << "signal " << sig;
  }
}

TEST(WaitInput, NoticeTakenLeavesTheNextWaitBlocking) {
  // After the flag is taken, the byte the handler left in the wake pipe must not end the
  // next wait early: it waits out its limit.
  int got = woken_in_child([](pid_t self) {
    ::kill(self, SIGWINCH);
    if (key_input::wait_input(key_input::kForever) != Woken::kRedraw) return 90;
    signals::take_resized();
    return 100 + code(key_input::wait_input(20));
  });
  EXPECT_EQ(got, 100 + code(Woken::kTimeout));
}

TEST(WaitInput, InputEndsTheWaitAndIsReadAByteAtATime) {
  int got = woken_in_child([](pid_t) {
    int p[2];
    if (::pipe(p) != 0) return 91;
    ::dup2(p[0], STDIN_FILENO);
    if (::write(p[1], "ab", 2) != 2) return 92;
    if (key_input::wait_input(key_input::kForever) != Woken::kInput) return 93;
    if (key_input::read_byte() != 'a' || key_input::read_byte() != 'b') return 94;
    ::close(p[1]);
    return 100 + (key_input::read_byte() == -1 ? 0 : 1);  // the input's end
  });
  EXPECT_EQ(got, 100);
}

}  // namespace
