// The process's environment, sleeping and ending, through the C library.
#include "console/terminal/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "console/core/locale_name.h"

namespace console::terminal::process {

bool locale_utf8() {
  return core::names_utf8(
      core::character_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")));
}

void pause_a_tenth() {
  timespec tenth{0, 100'000'000};
  while (::nanosleep(&tenth, &tenth) != 0 && errno == EINTR) {
  }
}

void exit_now(int code) {
  ::_exit(code);
}

}  // namespace console::terminal::process
