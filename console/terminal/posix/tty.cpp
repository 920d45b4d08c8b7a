// Terminal device work: every system call on the terminal's descriptors lives here.
#include "console/terminal/posix/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace console::terminal::tty {

bool is_terminal(int fd) {
  return ::isatty(fd) == 1;
}

void write_all(int fd, std::string_view bytes) {
  if (fd < 0) return;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pfd{fd, POLLOUT, 0};
        ::poll(&pfd, 1, -1);
        continue;
      }
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

int open_display(bool stdout_is_terminal, bool& opened) {
  opened = false;
  if (stdout_is_terminal) return STDOUT_FILENO;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) opened = true;
  return fd;
}

void close_display(int fd) {
  ::close(fd);
}

void window_size(int fd, int& rows, int& cols) {
  rows = cols = 0;
  winsize ws{};
  if (fd >= 0 && ::ioctl(fd, TIOCGWINSZ, &ws) == 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
}

int bytes_waiting(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

termios raw_modes(const termios& found) {
  termios raw = found;
  // Input: no CR/NL translation (Enter must arrive as CR), no XON/XOFF flow
  // control (Ctrl+S and Ctrl+Q are ordinary keys), no break-to-signal, no
  // parity checks or eighth-bit stripping (code page 437 uses all 8 bits).
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  // Output: sent as is; line ends are written as CR LF where they are wanted.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Local: no echo (the program draws what is typed), no line buffering, no
  // signals from Ctrl+C, Ctrl+Z or Ctrl+\ (they are keys), no literal-next.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // Eight-bit characters.
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read returns as soon as one byte is there.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool get_modes(int fd, termios& modes) {
  return ::tcgetattr(fd, &modes) == 0;
}

void set_modes(int fd, const termios& modes) {
  ::tcsetattr(fd, TCSANOW, &modes);
}

}  // namespace console::terminal::tty
