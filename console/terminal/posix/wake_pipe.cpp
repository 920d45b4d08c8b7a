// The wake pipe in fixed storage, so that signal handlers can write to it.
#include "console/terminal/posix/wake_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace console::terminal::wake_pipe {

namespace {
volatile sig_atomic_t g_reader = -1;
volatile sig_atomic_t g_writer = -1;

bool set_flags(int fd) {
  // Close-on-exec: the next program of the chain makes its own. Non-blocking: a full pipe
  // already wakes the waiter, and a handler must never block on it.
  // A new pipe has no status flags to keep.
  return ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 && ::fcntl(fd, F_SETFL, O_NONBLOCK) == 0;
}
}  // namespace

bool open() {
  if (g_reader >= 0) return true;
  int ends[2];
  if (::pipe(ends) != 0) return false;
  if (!set_flags(ends[0]) || !set_flags(ends[1])) {
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  g_reader = ends[0];
  g_writer = ends[1];
  return true;
}

void nudge() {
  if (g_writer < 0) return;
  int saved = errno;
  char byte = 0;
  [[maybe_unused]] ssize_t n = ::write(g_writer, &byte, 1);
  errno = saved;
}

int reader() {
  return g_reader;
}

void drain() {
  if (g_reader < 0) return;
  char bytes[64];
  while (::read(g_reader, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace console::terminal::wake_pipe
