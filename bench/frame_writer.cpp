// The precomputed-frame stand-in: what a program costs that only writes a finished
// frame and waits for a key. It writes the bytes of DAZIDO_FRAME to standard output in
// one write, then blocks reading one byte from standard input.
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main() {
  const char* frame = getenv("DAZIDO_FRAME");
  if (frame != nullptr) {
    // A short write is not retried: the point is one write, as a real frame is sent.
    if (write(STDOUT_FILENO, frame, strlen(frame)) < 0) return 1;
  }
  // No signal handlers here, so the read is not interrupted.
  char key = 0;
  if (read(STDIN_FILENO, &key, 1) < 0) return 1;
  return 0;
}
