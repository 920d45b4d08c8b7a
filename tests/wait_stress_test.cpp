// A notice that comes at any instant ends the wait it lands in.
//
// Two ways of landing it. First, at every call the wait makes: this test's own `poll` and
// `read` stand in front of the system's and raise the signal just before or just after one
// of them, one call further on each round, so that it lands between the wait's look at the
// flags and its poll, or while it empties the wake pipe, deterministically. Second, a
// stress: thousands of waits, each with a signal sent 0 to 40 µs after it began, from
// another thread (DAZIDO_STRESS_WAITS sets how many, for a longer run).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "console/terminal/key_input.h"
#include "console/terminal/posix/wake_pipe.h"
#include "console/terminal/signals.h"

namespace {

// Which call boundary raises the signal: counted from 0 at each call's start and end;
// -1 while none is to.
volatile sig_atomic_t g_raise_at = -1;
volatile sig_atomic_t g_boundaries = 0;
volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_raised = 0;
// A poll has used up the wait's time: a signal after it comes too late for this wait.
volatile sig_atomic_t g_timed_out = 0;

void boundary() {
  if (g_raise_at < 0 || g_timed_out != 0) return;
  const int here = g_boundaries;
  g_boundaries = here + 1;
  if (here == g_raise_at) {
    g_raised = 1;
    ::raise(g_signal);
  }
}

template <typename Fn>
Fn next_definition(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int ms) {
  static const auto system_poll = next_definition<int (*)(pollfd*, nfds_t, int)>("poll");
  boundary();
  const int n = system_poll(fds, count, ms);
  if (n == 0) g_timed_out = 1;
  boundary();
  return n;
}

extern "C" ssize_t read(int fd, void* bytes, size_t size) {
  static const auto system_read = next_definition<ssize_t (*)(int, void*, size_t)>("read");
  boundary();
  const ssize_t n = system_read(fd, bytes, size);
  boundary();
  return n;
}

namespace {

namespace key_input = console::terminal::key_input;
namespace signals = console::terminal::signals;
namespace wake_pipe = console::terminal::wake_pipe;
using key_input::Woken;

// A wait whose signal was lost ends here instead.
constexpr int kLostMs = 100;

// Runs `rounds` in a child of its own, since the handlers and the wake pipe belong to the
// whole process: standard input an empty pipe held open, the handlers installed. The
// child's report is `rounds`' answer: 0, or what went wrong.
std::string in_child(const std::function<std::string()>& rounds) {
  int in[2];
  int report[2];
  if (::pipe(in) != 0 || ::pipe(report) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(60);  // a hang fails the test rather than stopping the suite
    ::dup2(in[0], STDIN_FILENO);
    signals::install();
    const std::string answer = rounds();
    [[maybe_unused]] ssize_t n = ::write(report[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string answer;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(report[0], buffer, sizeof buffer)) > 0) answer.append(buffer, n);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(report[0]);
  ::close(in[0]);
  ::close(in[1]);
  if (!WIFEXITED(status)) return "the child ended without a report";
  return answer;
}

struct Notice {
  int sig;
  Woken woken;
  bool (*take)();
};
constexpr Notice kNotices[] = {{SIGWINCH, Woken::kRedraw, signals::take_resized},
                               {SIGINT, Woken::kInterrupt, signals::take_interrupt}};

TEST(WaitStress, ASignalAtEveryCallOfTheWaitEndsIt) {
  const std::string answer = in_child([] {
    for (const Notice& notice : kNotices) {
      // With the wake pipe empty at the start, and with a byte left in it by a notice that
      // was taken already, which sends the wait round its loop once more.
      for (const bool stale_byte : {false, true}) {
        for (int at = 0;; ++at) {
          wake_pipe::drain();
          if (stale_byte) wake_pipe::nudge();
          g_signal = notice.sig;
          g_raised = 0;
          g_boundaries = 0;
          g_timed_out = 0;
          g_raise_at = at;
          const Woken woken = key_input::wait_input(kLostMs);
          g_raise_at = -1;
          notice.take();
          // The boundary lies past the point where the wait blocks: every one before it
          // has had its turn. The wait calls poll at least once, so there was one.
          if (g_raised == 0 && woken == Woken::kTimeout) {
            if (at == 0) return std::string("the wait's calls never reached this test's poll");
            break;
          }
          if (woken != notice.woken) {
            return "signal " + std::to_string(notice.sig) + " raised at call boundary " +
                   std::to_string(at) + (stale_byte ? " (a byte left in the pipe)" : "") +
                   ": the wait did not end for it";
          }
        }
      }
    }
    return std::string();
  });
  EXPECT_EQ(answer, "");
}

constexpr int kDefaultWaits = 3000;
constexpr int kLongestDelayNs = 40'000;

int wait_count() {
  const char* text = std::getenv("DAZIDO_STRESS_WAITS");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : kDefaultWaits;
}

void spin_for(int ns) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(ns);
  while (std::chrono::steady_clock::now() < until) {
  }
}

TEST(WaitStress, ASignalAtAnyDelayEndsTheWait) {
  const int waits = wait_count();
  const std::string answer = in_child([waits] {
    const pthread_t waiter = ::pthread_self();
    std::atomic<int> delay_ns{-1};  // the round's delay, handed to the sender; -1: none yet
    std::atomic<int> sig{SIGWINCH};
    std::atomic<bool> done{false};
    std::thread sender([&] {
      for (;;) {
        int d;
        while ((d = delay_ns.exchange(-1)) < 0) {
          if (done) return;
        }
        spin_for(d);
        ::pthread_kill(waiter, sig.load());
      }
    });
    std::string failed;
    for (int i = 0; i < waits && failed.empty(); ++i) {
      const Notice& notice = kNotices[i % 2];
      sig = notice.sig;
      // Spread over 0 to 40 µs, stepping by a prime so that neighbouring rounds differ.
      delay_ns = static_cast<int>((static_cast<long long>(i) * 7919) % (kLongestDelayNs + 1));
      const Woken woken = key_input::wait_input(kLostMs * 10);
      if (woken != notice.woken) {
        failed = "wait " + std::to_string(i + 1) + " of " + std::to_string(waits) +
                 " did not end for its signal";
      }
      notice.take();  // as its owner would; the byte it left stays for the next wait
    }
    done = true;
    sender.join();
    return failed;
  });
  EXPECT_EQ(answer, "");
}

}  // namespace
