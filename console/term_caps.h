// The terminal's capabilities, read from the terminfo database, with ANSI/VT100
// sequences standing in when the terminal type is unknown.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cap_string.h"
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
  std::string cuu1;              // cuu1: cursor up one line
  std::string cursor_underline;  // Ss 3, where the terminal takes a cursor style
  std::string cursor_block;      // Ss 1
  std::string cursor_reset;      // Ss 0: the terminal's own cursor style again
  bool auto_margins = true;      // am: writing the last column may wrap
  bool pending_wrap = true;      // xenl: that wrap waits for the next character
  bool backspace_left = false;   // cub1 is a backspace
  bool tabs = false;             // ht is a tab and the stops start every 8 columns (it#8)

  // Parameterised strings, prepared for cheap expansion.
  CapString cup;    // cursor to row, column (0-based)
  CapString csr;    // scroll region from row to row (0-based)
  CapString indn;   // scroll the region up n lines
  CapString cuf;    // cursor right n columns
  CapString cub;    // cursor left n columns
  CapString cuu;    // cursor up n lines
  CapString cud;    // cursor down n lines
  CapString hpa;    // cursor to column (0-based)
  CapString vpa;    // cursor to row (0-based)
  std::string rep;  // rep: a character repeated n times, in terminfo form

  std::vector<KeyString> keys;  // the terminal's key strings

  // `ch` written `n` times through rep; empty without it.
  std::string repeat(char ch, int n) const;
};

// A string capability's value from the loaded description as text; empty when the
// description lacks it or cancels it.
std::string terminfo_text(const char* value);

// The extended string capabilities (names beyond the standard set, such as the cursor
// style and modified keys) of the description setupterm has loaded, with their values.
std::vector<std::pair<std::string_view, const char*>> terminfo_extended_strings();

// The ANSI/VT100 set, used when the terminal description cannot be found.
TermCaps vt100_caps();

// Loads the description of `term` (nullptr: $TERM) for the terminal on fd;
// falls back to vt100_caps() when there is none.
TermCaps load_term_caps(const char* term, int fd);

}  // namespace console
