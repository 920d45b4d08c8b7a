// The capability table filled from the terminal's description (terminfo, ncurses'
// low-level library), through its public interface.
#include "console/terminal/posix/terminfo.h"

#include <string_view>

#include "console/terminal/posix/terminfo_keys.h"
#include "console/terminal/posix/terminfo_value.h"

// Last: curses.h defines macros (timeout, for one) that would clash with names above.
#include <curses.h>
#include <term.h>

namespace console::terminal {

namespace {
std::string text(const char* s) {
  return terminfo_text(s);
}

std::string without_padding_of(const char* s) {
  return core::without_padding(text(s).c_str());
}

core::CapString prepared(const char* s) {
  return core::CapString(text(s), terminfo_expand);
}

core::CapString prepared_named(const char* name) {
  return core::CapString(terminfo_string(name), terminfo_expand);
}

// Whether a switch turns on xterm's motion reports, 1002 (moves with a button held) or 1003
// (every move): some number of a private mode set, ESC [ ? n ; ... h, is one of them.
bool reports_motion(std::string_view on) {
  for (std::size_t at = on.find("\x1b[?"); at != std::string_view::npos;
       at = on.find("\x1b[?", at + 1)) {
    int n = 0;
    for (std::size_t i = at + 3; i < on.size(); ++i) {
      const char c = on[i];
      if (c >= '0' && c <= '9') {
        n = n * 10 + (c - '0');
        if (n > 99999) n = 99999;
        continue;
      }
      if (n == 1002 || n == 1003) return true;
      if (c != ';') break;
      n = 0;
    }
  }
  return false;
}

// Mouse reports: the description's own switch (XM, an ncurses extension) with 1 and 0.
// Where it names only the reports' prefix (kmous), or its switch would report motion too,
// xterm's switch, which reports presses alone. kmous is no key string: the decoder reads
// the reports by their form.
void load_mouse(core::TermCaps& caps) {
  const std::string xm = terminfo_string("XM");
  if (!xm.empty()) {
    caps.mouse_on = terminfo_expand(xm, 1, 0);
    caps.mouse_off = terminfo_expand(xm, 0, 0);
    if (!caps.mouse_on.empty() && !caps.mouse_off.empty() && !reports_motion(caps.mouse_on)) {
      return;
    }
  }
  if (!xm.empty() || !text(key_mouse).empty()) {
    caps.mouse_on = kXtermMouseOn;
    caps.mouse_off = kXtermMouseOff;
  } else {
    caps.mouse_on.clear();
    caps.mouse_off.clear();
  }
}
}  // namespace

// The standard capabilities are read through term.h's names for them, which index
// the loaded table directly.
core::TermCaps load_term_caps(const char* term, int fd) {
  int status = 0;
  if (setupterm(term, fd, &status) != OK) return core::vt100_caps();
  // Everything is copied out below, so the loaded description is let go again.
  struct Release {
    ~Release() { del_curterm(cur_term); }
  } release;
  core::TermCaps caps;
  caps.cup = prepared(cursor_address);
  if (caps.cup.empty()) return core::vt100_caps();  // a terminal we cannot address is no use
  caps.keys = terminfo_key_strings();
  caps.clear = without_padding_of(clear_screen);
  if (caps.clear.empty()) caps.clear = core::vt100_caps().clear;
  caps.el = without_padding_of(clr_eol);
  caps.civis = without_padding_of(cursor_invisible);
  caps.cnorm = without_padding_of(cursor_normal);
  caps.smkx = without_padding_of(keypad_xmit);
  caps.rmkx = without_padding_of(keypad_local);
  caps.sgr0 = without_padding_of(exit_attribute_mode);
  caps.ind = without_padding_of(scroll_forward);
  caps.cuu1 = without_padding_of(cursor_up);
  caps.auto_margins = auto_right_margin;
  caps.pending_wrap = eat_newline_glitch;
  caps.backspace_left = text(cursor_left) == "\b";
  caps.tabs = text(tab) == "\t" && init_tabs == 8;
  caps.csr = prepared(change_scroll_region);
  caps.indn = prepared(parm_index);
  caps.cuf = prepared(parm_right_cursor);
  caps.cub = prepared(parm_left_cursor);
  caps.cuu = prepared(parm_up_cursor);
  caps.cud = prepared(parm_down_cursor);
  caps.hpa = prepared(column_address);
  caps.vpa = prepared(row_address);
  caps.rep = prepared(repeat_char);
  // The cursor style extension (Ss) is optional; without it the shape stays. Style 0
  // gives the cursor back in the shape the user chose for the terminal, where Se names
  // one fixed shape on some descriptions (a steady block for xterm).
  if (core::CapString ss = prepared_named("Ss"); !ss.empty()) {
    caps.cursor_block = ss(1);      // blinking block
    caps.cursor_underline = ss(3);  // blinking underline
    caps.cursor_reset = ss(0);
  }
  load_mouse(caps);
  return caps;
}

}  // namespace console::terminal
