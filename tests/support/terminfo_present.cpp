// Asks terminfo itself, and lets the description go again.
#include "tests/support/terminfo_present.h"

#include <curses.h>
#include <term.h>

namespace testsupport {

bool terminfo_present(const char* term) {
  int status = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(term, -1, &status) != OK) return false;
  del_curterm(cur_term);
  set_curterm(saved);
  return true;
}

}  // namespace testsupport
