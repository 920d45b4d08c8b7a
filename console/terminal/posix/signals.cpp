// The notices as POSIX signals. Handlers only run the mode stack, set a flag and wake a
// waiting read through the wake pipe, or re-raise.
#include "console/terminal/signals.h"

#include <signal.h>

#include <array>

#include "console/terminal/posix/mode_stack.h"
#include "console/terminal/posix/wake_pipe.h"

namespace console::terminal::signals {

namespace {
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_interrupt = 0;

constexpr std::array<int, 12> kHandled = {SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV,  SIGBUS, SIGABRT,
                                          SIGFPE,  SIGTSTP, SIGCONT, SIGWINCH, SIGINT, SIGPIPE};
struct sigaction g_found[kHandled.size()];
bool g_installed = false;

// The terminal goes back first; then the signal does what it would have done.
// Returning re-runs a faulting instruction, now under the default action.
void on_fatal(int sig) {
  mode_stack::undo_all_now();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Hands the terminal back and stops. In an orphaned process group the kernel
// drops the stop, so the terminal is taken back here whether or not a SIGCONT came.
void on_stop(int) {
  mode_stack::suspend_now();
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // the stop happens here
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  struct sigaction sa {};
  sa.sa_handler = on_stop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
  // Always taken back here: a SIGCONT handled before the hand-back above (from a stop
  // and continue sent together, say) found nothing to take back.
  mode_stack::resume_now();
  g_continued = 1;
  wake_pipe::nudge();
}

void on_continue(int) {
  mode_stack::resume_now();
  g_continued = 1;
  wake_pipe::nudge();
}

// Each flag is set before the nudge, so a waiter that finds the pipe empty finds the flag.
void on_resize(int) {
  g_resized = 1;
  wake_pipe::nudge();
}
void on_interrupt(int) {
  g_interrupt = 1;
  wake_pipe::nudge();
}
// A write to a closed pipe fails with EPIPE instead of ending the program. A
// handler rather than SIG_IGN, so that the next program starts with the default.
void on_pipe(int) {}

void set(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}
}  // namespace

void install() {
  wake_pipe::open();
  for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], nullptr, &g_found[i]);
  g_installed = true;
  for (std::size_t i = 0; i < kHandled.size(); ++i) {
    int sig = kHandled[i];
    // A signal the caller chose to ignore stays ignored.
    if (g_found[i].sa_handler == SIG_IGN) continue;
    switch (sig) {
      case SIGTSTP:
        set(sig, on_stop, SA_RESTART);
        break;
      case SIGCONT:
        set(sig, on_continue, 0);
        break;
      case SIGWINCH:
        set(sig, on_resize, 0);
        break;
      case SIGINT:
        set(sig, on_interrupt, 0);
        break;
      case SIGPIPE:
        set(sig, on_pipe, SA_RESTART);
        break;
      default:
        set(sig, on_fatal, 0);
        break;
    }
  }
}

void restore_found() {
  if (!g_installed) return;
  for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], &g_found[i], nullptr);
}

bool take_resized() {
  bool r = g_resized != 0;
  g_resized = 0;
  return r;
}

bool take_continued() {
  bool r = g_continued != 0;
  g_continued = 0;
  return r;
}

bool take_interrupt() {
  bool r = g_interrupt != 0;
  g_interrupt = 0;
  return r;
}

bool redraw_pending() {
  return g_resized != 0 || g_continued != 0;
}

bool interrupt_pending() {
  return g_interrupt != 0;
}

}  // namespace console::terminal::signals
