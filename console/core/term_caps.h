// The table of terminal capabilities the renderer and the key decoder work from, filled
// from the terminal's description, and the ANSI/VT100 set that stands in without one.
#pragma once

#include <string>
#include <vector>

#include "console/core/cap_string.h"
#include "console/core/key_decoder.h"

namespace console::core {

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
  std::string mouse_on;          // XM 1, or xterm's: presses and releases reported, no motion
  std::string mouse_off;         // XM 0: no mouse reports
  bool auto_margins = true;      // am: writing the last column may wrap
  bool pending_wrap = true;      // xenl: that wrap waits for the next character
  bool backspace_left = false;   // cub1 is a backspace
  bool tabs = false;             // ht is a tab and the stops start every 8 columns (it#8)

  // Parameterised strings, prepared for cheap expansion.
  CapString cup;   // cursor to row, column (0-based)
  CapString csr;   // scroll region from row to row (0-based)
  CapString indn;  // scroll the region up n lines
  CapString cuf;   // cursor right n columns
  CapString cub;   // cursor left n columns
  CapString cuu;   // cursor up n lines
  CapString cud;   // cursor down n lines
  CapString hpa;   // cursor to column (0-based)
  CapString vpa;   // cursor to row (0-based)
  CapString rep;   // a character repeated n times

  std::vector<KeyString> keys;  // the terminal's key strings

  // `ch` written `n` times through rep; empty without it.
  std::string repeat(char ch, int n) const { return rep(static_cast<unsigned char>(ch), n); }
};

// The ANSI/VT100 set, used when the terminal description cannot be found.
TermCaps vt100_caps();

// The optional capabilities, in groups that can be left unused, for terminals whose
// description promises more than they do. Without all of them, frames are made of
// absolute moves, carriage returns, line feeds and text alone.
enum CapGroup : unsigned {
  kCapRepeat = 1u << 0,         // rep: a character repeated
  kCapTabMoves = 1u << 1,       // tabs as cursor moves
  kCapScrolling = 1u << 2,      // the scroll region, and scrolling by the terminal (ind, indn)
  kCapCursorStyle = 1u << 3,    // cursor shapes (Ss)
  kCapRelativeMoves = 1u << 4,  // cuf, cub, cuu, cud, cuu1, backspace left, hpa, vpa
  kCapMouse = 1u << 5,          // mouse reports
  kCapAllOptional = (1u << 6) - 1,
};

// `caps` with the capabilities of `groups` taken out.
void leave_out(TermCaps& caps, unsigned groups);

}  // namespace console::core
