// The process on Windows: the console shows Unicode glyphs whatever its code page, so the
// display's glyphs are always those of code page 437 in UTF-8 on their way to it.
#include "console/terminal/process.h"

#include <windows.h>

#include <cstdlib>

namespace console::terminal::process {

bool locale_utf8() {
  return true;
}

void pause_a_tenth() {
  Sleep(100);
}

void exit_now(int code) {
  std::_Exit(code);
}

}  // namespace console::terminal::process
