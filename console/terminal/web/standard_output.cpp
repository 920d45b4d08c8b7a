// Standard output is the widget, as a terminal's is the terminal.
#include "console/terminal/standard_output.h"

#include "console/terminal/web/page.h"

namespace console::terminal::standard_output {

bool is_terminal() {
  return true;
}

void write(std::string_view bytes) {
  web::show(bytes);
}

}  // namespace console::terminal::standard_output
