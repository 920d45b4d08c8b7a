// The terminal's capabilities, read from the terminfo database, with ANSI/VT100
// sequences standing in when the terminal type is unknown.
#pragma once

#include <string>
#include <vector>

#include "console/key_strings.h"

namespace console {

struct TermCaps {
  std::string clear;             // clear: home the cursor and erase the whole screen
  std::string el;                // el: erase from the cursor to the end of the line
  std::string civis;             // civis: hide the cursor
  std::string cnorm;             // cnorm: cursor visible in its normal shape
  std::string smkx;              // smkx: keypad transmit on, so keys send their terminfo strings
  std::string rmkx;              // rmkx: keypad transmit off
  std::string sgr0;              // sgr0: normal colours and attributes
  std::string ind;               // ind: scroll the region up one line (cursor on its last line)
  std::string cursor_underline;  // Ss 3, where the terminal takes a cursor style
  std::string cursor_block;      // Ss 1
  std::string cursor_reset;      // Se: the terminal's own cursor style again
  bool auto_margins = true;      // am: writing the last column may wrap
  bool pending_wrap = true;      // xenl: that wrap waits for the next character

  // Parameterised strings, kept in terminfo form and expanded on use.
  std::string cup;   // cup: cursor to row, column (0-based)
  std::string csr;   // csr: scroll region from row to row (0-based)
  std::string indn;  // indn: scroll the region up n lines
  std::string cuf;   // cuf: cursor right n columns
  std::string hpa;   // hpa: cursor to column (0-based)

  std::vector<KeyString> keys;  // the terminal's key strings

  std::string move(int row0, int col0) const;
  std::string scroll_region(int top0, int bottom0) const;
  std::string scroll_up(int n) const;  // empty without indn
  std::string right(int n) const;      // empty without cuf
  std::string column(int col0) const;  // empty without hpa
};

// A string capability of the terminal description setupterm has loaded; empty when
// it is absent or not a string.
std::string terminfo_string(const char* name);

// The ANSI/VT100 set, used when the terminal description cannot be found.
TermCaps vt100_caps();

// Loads the description of `term` (nullptr: $TERM) for the terminal on fd;
// falls back to vt100_caps() when there is none.
TermCaps load_term_caps(const char* term, int fd);

}  // namespace console
