// The undo stack of terminal modes, kept in fixed storage so signal handlers can run it.
#include "console/terminal/posix/mode_stack.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/terminal/posix/tty.h"

namespace console::terminal::mode_stack {

namespace {
constexpr int kSteps = 8;
constexpr std::size_t kBytes = 64;

struct Step {
  int fd;
  bool modes;
  termios found;
  termios changed;
  char undo[kBytes];
  std::size_t undo_len;
  char redo[kBytes];
  std::size_t redo_len;
};

Step g_steps[kSteps];
// Steps 0 to g_count - 1 are live, oldest first. Handlers read the count too, hence its type.
volatile sig_atomic_t g_count = 0;
char g_exit_cursor[kBytes];
std::size_t g_exit_cursor_len = 0;

// Keeps at most kBytes: of a 70-byte string the last 6 are dropped, so a sequence has to fit in
// 64.
void copy_into(char* dest, std::size_t& len, std::string_view s) {
  len = std::min(s.size(), kBytes);
  // An empty view may hold a null pointer, which memcpy must not be given even for no bytes.
  if (len > 0) std::memcpy(dest, s.data(), len);
}

void undo_step(const Step& s) {
  // A handler may run this between a failed call and the interrupted code's look at errno, so
  // errno is put back.
  int saved = errno;
  if (s.modes) {
    tty::set_modes(s.fd, s.found);
  } else {
    tty::write_all(s.fd, {s.undo, s.undo_len});
  }
  errno = saved;
}

// Steps change only with signals blocked, so a handler never sees half a step.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// The number returned is the step's index, 0 to 7; with eight steps held, the step is not recorded
// and the result is -1.
int push(const Step& step) {
  SignalsBlocked blocked;
  if (g_count >= kSteps) return -1;
  g_steps[g_count] = step;
  g_count = g_count + 1;
  return g_count - 1;
}
}  // namespace

int push_bytes(int fd, std::string_view undo, std::string_view redo) {
  Step step{};
  step.fd = fd;
  copy_into(step.undo, step.undo_len, undo);
  copy_into(step.redo, step.redo_len, redo);
  return push(step);
}

void set_bytes(int step, std::string_view undo, std::string_view redo) {
  SignalsBlocked blocked;
  // Turns away the -1 of a failed push, a number past the live steps, and a step that holds
  // termios modes instead of bytes.
  if (step < 0 || step >= g_count || g_steps[step].modes) return;
  copy_into(g_steps[step].undo, g_steps[step].undo_len, undo);
  copy_into(g_steps[step].redo, g_steps[step].redo_len, redo);
}

void push_modes(int fd, const termios& found, const termios& changed) {
  Step step{};
  step.fd = fd;
  step.modes = true;
  step.found = found;
  step.changed = changed;
  push(step);
}

void set_exit_cursor(std::string_view move) {
  SignalsBlocked blocked;
  copy_into(g_exit_cursor, g_exit_cursor_len, move);
}

namespace {
// The cursor goes to the display that the newest byte step writes to.
void write_exit_cursor() {
  // With no byte step on the stack there is no known display, and nothing is written.
  for (int i = g_count - 1; i >= 0; --i) {
    if (!g_steps[i].modes) {
      tty::write_all(g_steps[i].fd, {g_exit_cursor, g_exit_cursor_len});
      return;
    }
  }
}

// Bytes first, newest first; then the cursor; then the modes, newest first.
void undo_everything() {
  // Pushed as modes A, bytes B, bytes C, the stack is undone as C, B, the cursor, then A.
  for (int i = g_count - 1; i >= 0; --i) {
    if (!g_steps[i].modes) undo_step(g_steps[i]);
  }
  write_exit_cursor();
  for (int i = g_count - 1; i >= 0; --i) {
    if (g_steps[i].modes) undo_step(g_steps[i]);
  }
}
}  // namespace

void take_undo_bytes(std::string& out) {
  SignalsBlocked blocked;
  int kept = 0;
  for (int i = g_count - 1; i >= 0; --i) {
    if (!g_steps[i].modes) out.append(g_steps[i].undo, g_steps[i].undo_len);
  }
  // Mode steps close up over the byte steps in their old order: bytes, modes, bytes leaves the
  // modes at index 0. `kept` never passes i, so no unread step is overwritten. Numbers from
  // push_bytes() no longer hold afterwards.
  for (int i = 0; i < g_count; ++i) {
    if (g_steps[i].modes) g_steps[kept++] = g_steps[i];
  }
  g_count = kept;
}

void restore_modes() {
  SignalsBlocked blocked;
  // Newest first, so that when one descriptor was changed twice, its oldest `found` modes are set
  // last and remain.
  while (g_count > 0) {
    g_count = g_count - 1;
    undo_step(g_steps[g_count]);
  }
}

void undo_all_now() {
  undo_everything();
  // With no steps left, a later call finds nothing to undo or to write.
  g_count = 0;
}

void suspend_now() {
  undo_everything();
}

void resume_now() {
  int saved = errno;
  // Oldest first, the order in which the modes were switched on, so a later change to the same
  // descriptor wins again.
  for (int i = 0; i < g_count; ++i) {
    const Step& s = g_steps[i];
    if (s.modes) {
      tty::set_modes(s.fd, s.changed);
    } else {
      tty::write_all(s.fd, {s.redo, s.redo_len});
    }
  }
  errno = saved;
}

}  // namespace console::terminal::mode_stack
