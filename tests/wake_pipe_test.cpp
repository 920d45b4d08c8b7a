// The wake pipe: a nudge from a signal handler leaves a byte where the wait polls, and a
// drain takes every byte out again.
#include "console/terminal/posix/wake_pipe.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cerrno>

namespace {

namespace wake_pipe = console::terminal::wake_pipe;

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

TEST(WakePipe, NudgeLeavesTheReadingEndReadableAndDrainEmptiesIt) {
  ASSERT_TRUE(wake_pipe::open());
  const int reader = wake_pipe::reader();
  ASSERT_GE(reader, 0);
  wake_pipe::drain();
  EXPECT_FALSE(readable(reader));

  wake_pipe::nudge();
  EXPECT_TRUE(readable(reader)) << "a nudge must leave a byte for poll to see";
  wake_pipe::drain();
  EXPECT_FALSE(readable(reader));

  // Far more nudges than the pipe holds: none blocks, and one drain empties it all.
  for (int i = 0; i < 100'000; ++i) wake_pipe::nudge();
  EXPECT_TRUE(readable(reader));
  wake_pipe::drain();
  EXPECT_FALSE(readable(reader));
}

// A handler runs between any two steps of the program: what it does must not show.
TEST(WakePipe, NudgeLeavesErrnoAsItWas) {
  ASSERT_TRUE(wake_pipe::open());
  errno = EINTR;
  wake_pipe::nudge();
  EXPECT_EQ(errno, EINTR);
  // Also when the write fails, with the pipe full.
  for (int i = 0; i < 100'000; ++i) wake_pipe::nudge();
  errno = EINTR;
  wake_pipe::nudge();
  EXPECT_EQ(errno, EINTR);
  wake_pipe::drain();
}

TEST(WakePipe, OpeningAgainKeepsThePipe) {
  ASSERT_TRUE(wake_pipe::open());
  const int reader = wake_pipe::reader();
  ASSERT_TRUE(wake_pipe::open());
  EXPECT_EQ(wake_pipe::reader(), reader);
}

}  // namespace
