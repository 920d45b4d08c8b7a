// Reading the loaded description through terminfo's public interface.
#include "console/terminal/posix/terminfo_value.h"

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
#if DAZIDO_HAVE_TIPARM
  return terminfo_text(tiparm(cap.c_str(), a, b));
#else
  // X/Open's tparm takes nine parameters and a string it does not change.
  return terminfo_text(tparm(const_cast<char*>(cap.c_str()), a, b, 0, 0, 0, 0, 0, 0, 0));
#endif
}

}  // namespace console::terminal
