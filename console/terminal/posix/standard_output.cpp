// Standard output through its descriptor.
#include "console/terminal/standard_output.h"

#include <unistd.h>

#include "console/terminal/posix/tty.h"

namespace console::terminal::standard_output {

bool is_terminal() {
  return tty::is_terminal(STDOUT_FILENO);
}

void write(std::string_view bytes) {
  tty::write_all(STDOUT_FILENO, bytes);
}

}  // namespace console::terminal::standard_output
