// In the page the only notice from outside is Ctrl+Break (Ctrl+Pause); the widget's size
// never changes and nothing stops the program.
#include "console/terminal/signals.h"

#include "console/terminal/web/page.h"

namespace console::terminal::signals {

void install() {}
void restore_found() {}

bool take_resized() {
  return false;
}
bool take_continued() {
  return false;
}
bool take_interrupt() {
  return web::take_break();
}

bool redraw_pending() {
  return false;
}
bool interrupt_pending() {
  return web::break_pending();
}

}  // namespace console::terminal::signals
