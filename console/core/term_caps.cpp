// The ANSI/VT100 capability set, and leaving optional capabilities out of a table.
#include "console/core/term_caps.h"

namespace console::core {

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
      .mouse_on = {},  // an unknown terminal may not report the mouse
      .mouse_off = {},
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

void leave_out(TermCaps& caps, unsigned groups) {
  if ((groups & kCapRepeat) != 0) caps.rep = {};
  if ((groups & kCapTabMoves) != 0) caps.tabs = false;
  if ((groups & kCapScrolling) != 0) {
    caps.csr = {};
    caps.ind.clear();
    caps.indn = {};
  }
  if ((groups & kCapCursorStyle) != 0) {
    caps.cursor_underline.clear();
    caps.cursor_block.clear();
    caps.cursor_reset.clear();
  }
  if ((groups & kCapMouse) != 0) {
    caps.mouse_on.clear();
    caps.mouse_off.clear();
  }
  if ((groups & kCapRelativeMoves) != 0) {
    caps.cuf = {};
    caps.cub = {};
    caps.cuu = {};
    caps.cud = {};
    caps.cuu1.clear();
    caps.backspace_left = false;
    caps.hpa = {};
    caps.vpa = {};
  }
}

}  // namespace console::core
