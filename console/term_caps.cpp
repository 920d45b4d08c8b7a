// Capabilities from terminfo (ncurses' low-level library), expanded with tiparm.
#include "console/term_caps.h"

#include <curses.h>
#include <term.h>

#include <cstring>
#include <string_view>

namespace console {

namespace {
// Padding ("$<5>") is for terminals at serial speeds; it is never sent.
std::string without_padding(const char* s) {
  std::string out;
  if (s == nullptr) return out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

std::string expand(const std::string& cap, int a) {
  if (cap.empty()) return {};
  return without_padding(tiparm(cap.c_str(), a));
}

std::string expand(const std::string& cap, int a, int b) {
  if (cap.empty()) return {};
  return without_padding(tiparm(cap.c_str(), a, b));
}

}  // namespace

std::string TermCaps::move(int row0, int col0) const {
  return expand(cup, row0, col0);
}
std::string TermCaps::scroll_region(int top0, int bottom0) const {
  return expand(csr, top0, bottom0);
}
std::string TermCaps::scroll_up(int n) const {
  return expand(indn, n);
}
std::string TermCaps::right(int n) const {
  return expand(cuf, n);
}
std::string TermCaps::column(int col0) const {
  return expand(hpa, col0);
}

std::string terminfo_string(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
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
      .cursor_underline = {},
      .cursor_block = {},
      .cursor_reset = {},
      .auto_margins = true,
      .pending_wrap = true,
      .cup = "\x1b[%i%p1%d;%p2%dH",  // cursor position
      .csr = "\x1b[%i%p1%d;%p2%dr",  // scroll region
      .indn = {},
      .cuf = "\x1b[%p1%dC",  // cursor forward
      .hpa = {},
      .keys = {},
  };
}

TermCaps load_term_caps(const char* term, int fd) {
  int status = 0;
  if (setupterm(term, fd, &status) != OK) return vt100_caps();
  TermCaps caps;
  caps.keys = terminfo_key_strings();
  caps.clear = without_padding(terminfo_string("clear").c_str());
  caps.el = without_padding(terminfo_string("el").c_str());
  caps.civis = without_padding(terminfo_string("civis").c_str());
  caps.cnorm = without_padding(terminfo_string("cnorm").c_str());
  caps.smkx = without_padding(terminfo_string("smkx").c_str());
  caps.rmkx = without_padding(terminfo_string("rmkx").c_str());
  caps.sgr0 = without_padding(terminfo_string("sgr0").c_str());
  caps.ind = without_padding(terminfo_string("ind").c_str());
  caps.cup = terminfo_string("cup");
  caps.csr = terminfo_string("csr");
  caps.indn = terminfo_string("indn");
  caps.cuf = terminfo_string("cuf");
  caps.hpa = terminfo_string("hpa");
  caps.auto_margins = tigetflag("am") > 0;
  caps.pending_wrap = tigetflag("xenl") > 0;
  // The cursor style extension (Ss/Se) is optional; without it the shape stays.
  std::string ss = terminfo_string("Ss");
  if (!ss.empty()) {
    caps.cursor_block = expand(ss, 1);      // blinking block
    caps.cursor_underline = expand(ss, 3);  // blinking underline
    caps.cursor_reset = terminfo_string("Se");
    if (caps.cursor_reset.empty()) caps.cursor_reset = expand(ss, 0);
  }
  if (caps.cup.empty()) return vt100_caps();  // a terminal we cannot address is no use
  if (caps.clear.empty()) caps.clear = vt100_caps().clear;
  return caps;
}

}  // namespace console
