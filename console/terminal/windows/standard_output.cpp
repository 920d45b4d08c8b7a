// Standard output through its handle: a character device that takes console calls is the
// console; anything else (a file, a pipe, the null device) is redirected.
#include "console/terminal/standard_output.h"

#include <windows.h>

namespace console::terminal::standard_output {

bool is_terminal() {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetFileType(h) == FILE_TYPE_CHAR &&
         GetConsoleMode(h, &mode) != FALSE;
}

void write(std::string_view bytes) {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD wrote = 0;
    if (!WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) ||
        wrote == 0)
      return;
    bytes.remove_prefix(wrote);
  }
}

}  // namespace console::terminal::standard_output
