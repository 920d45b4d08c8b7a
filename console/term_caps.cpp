// Capabilities from terminfo (ncurses' low-level library).
#include "console/term_caps.h"

#include <curses.h>
#include <term.h>

namespace console {

std::string TermCaps::repeat(char ch, int n) const {
  if (rep.empty()) return {};
  return without_padding(tiparm(rep.c_str(), ch, n));
}

namespace {
// ncurses marks a capability cancelled in the description with this value.
const char* const kCancelled = reinterpret_cast<const char*>(-1);

std::string text(const char* s) {
  return terminfo_text(s);
}

std::string without_padding_of(const char* s) {
  return without_padding(text(s).c_str());
}
}  // namespace

std::string terminfo_text(const char* value) {
  if (value == nullptr || value == kCancelled) return {};
  return value;
}

std::vector<std::pair<std::string_view, const char*>> terminfo_extended_strings() {
  std::vector<std::pair<std::string_view, const char*>> out;
  if (cur_term == nullptr) return out;
  // The extended strings are the last ones of the table; their names follow those of
  // the extended flags and numbers.
  const TERMTYPE& t = *reinterpret_cast<const TERMTYPE*>(cur_term);
  const int first_value = t.num_Strings - t.ext_Strings;
  const int first_name = t.ext_Booleans + t.ext_Numbers;
  for (int i = 0; i < t.ext_Strings; ++i) {
    const char* value = t.Strings[first_value + i];
    if (value == nullptr || value == kCancelled) continue;
    out.emplace_back(t.ext_Names[first_name + i], value);
  }
  return out;
}

TermCaps vt100_caps() {
  return TermCaps{
      .clear = "\x1b[H\x1b[2J",  // home, erase display
      .el = "\x1b[K",            // erase to end of line
      .civis = "\x1b[?25l",      // hide cursor
      .cnorm = "\x1b[?25h",      // show cursor
      .smkx = "\x1b[?1h\x1b=",   // application cursor keys and keypad
      .rmkx = "\x1b[?1l\x1b>",   // normal cursor keys and keypad
      .sgr0 = "\x1b[m",          // normal attributes
      .ind = "\n",               // a line feed scrolls at the bottom of the region
      .cuu1 = "\x1b[A",          // cursor up
      .cursor_underline = {},
      .cursor_block = {},
      .cursor_reset = {},
      .auto_margins = true,
      .pending_wrap = true,
      .backspace_left = true,
      .tabs = true,
      .cup = CapString("\x1b[%i%p1%d;%p2%dH"),  // cursor position
      .csr = CapString("\x1b[%i%p1%d;%p2%dr"),  // scroll region
      .indn = {},
      .cuf = CapString("\x1b[%p1%dC"),  // cursor forward
      .cub = CapString("\x1b[%p1%dD"),  // cursor back
      .cuu = CapString("\x1b[%p1%dA"),  // cursor up
      .cud = CapString("\x1b[%p1%dB"),  // cursor down
      .hpa = {},
      .vpa = {},
      .rep = {},
      .keys = {},
  };
}

// The standard capabilities are read through term.h's names for them, which index
// the loaded table directly.
TermCaps load_term_caps(const char* term, int fd) {
  int status = 0;
  if (setupterm(term, fd, &status) != OK) return vt100_caps();
  // Everything is copied out below, so the loaded description is let go again.
  struct Release {
    ~Release() { del_curterm(cur_term); }
  } release;
  TermCaps caps;
  caps.cup = CapString(text(cursor_address));
  if (caps.cup.empty()) return vt100_caps();  // a terminal we cannot address is no use
  caps.keys = terminfo_key_strings();
  caps.clear = without_padding_of(clear_screen);
  if (caps.clear.empty()) caps.clear = vt100_caps().clear;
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
  caps.csr = CapString(text(change_scroll_region));
  caps.indn = CapString(text(parm_index));
  caps.cuf = CapString(text(parm_right_cursor));
  caps.cub = CapString(text(parm_left_cursor));
  caps.cuu = CapString(text(parm_up_cursor));
  caps.cud = CapString(text(parm_down_cursor));
  caps.hpa = CapString(text(column_address));
  caps.vpa = CapString(text(row_address));
  caps.rep = text(repeat_char);
  // The cursor style extension (Ss) is optional; without it the shape stays. Style 0
  // gives the cursor back in the shape the user chose for the terminal, where Se names
  // one fixed shape on some descriptions (a steady block for xterm).
  for (const auto& [name, value] : terminfo_extended_strings()) {
    if (name != "Ss") continue;
    CapString ss(value);
    caps.cursor_block = ss(1);      // blinking block
    caps.cursor_underline = ss(3);  // blinking underline
    caps.cursor_reset = ss(0);
  }
  return caps;
}

}  // namespace console
