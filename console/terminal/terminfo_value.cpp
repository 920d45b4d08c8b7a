// Reading the loaded description through terminfo's public interface.
#include "console/terminal/terminfo_value.h"

#include <curses.h>
#include <term.h>

namespace console::terminal {

namespace {
// ncurses marks a capability cancelled in the description with this value.
const char* const kCancelled = reinterpret_cast<const char*>(-1);
}  // namespace

std::string terminfo_text(const char* value) {
  if (value == nullptr || value == kCancelled) return {};
  return value;
}

std::string terminfo_string(const char* name) {
  if (cur_term == nullptr) return {};
  return terminfo_text(tigetstr(name));
}

std::string terminfo_expand(const std::string& cap, int a, int b) {
  return terminfo_text(tiparm(cap.c_str(), a, b));
}

}  // namespace console::terminal
