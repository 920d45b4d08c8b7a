// The terminal that shows the display, as the console needs it: its description and
// size, whether it turns line feeds into CR LF, frames written to it, and the modes the
// frames switch on, each with the step that undoes it at every way out.
#pragma once

#include <string>
#include <string_view>

#include "console/core/term_caps.h"

namespace console::terminal {

struct WindowSize {
  int rows = 0;  // 0 where the terminal cannot tell
  int cols = 0;
};

class DisplayDevice {
 public:
  // Standard output when it is a terminal, else the controlling terminal when one can be
  // opened, else none: then only the cell model is kept.
  explicit DisplayDevice(bool stdout_is_terminal);
  ~DisplayDevice();
  DisplayDevice(const DisplayDevice&) = delete;
  DisplayDevice& operator=(const DisplayDevice&) = delete;

  bool exists() const { return handle_ >= 0; }
  // The capabilities its description gives (the ANSI set when it has none), less what
  // a terminal known to misdescribe itself lacks.
  core::TermCaps capabilities() const;
  // Bytes reach the screen as they are sent: a line feed only moves down.
  bool output_raw() const;
  WindowSize size() const;
  // All of `bytes`, or as much as a broken terminal takes.
  void write(std::string_view bytes) const;

  // A mode switched on by bytes: `undo` switches it off at every way out, `redo` on
  // again after a stop. The step's number, for set_mode; -1 when there is no room.
  int push_mode(std::string_view undo, std::string_view redo);
  // A mode whose bytes change while it is on (empty: nothing to undo or redo).
  void set_mode(int step, std::string_view undo, std::string_view redo);
  // The bytes that put the terminal cursor at the console's cursor when a signal ends
  // or stops the program; kept up to date after each frame.
  void set_exit_cursor(std::string_view move);

  // The last frame: `last` and the undo bytes of every mode in one write, then the
  // keyboard's and the terminal's modes as they were found. The terminal is let go.
  void give_back(std::string last);

 private:
  int handle_ = -1;
  bool opened_ = false;  // opened here, so closed here
};

}  // namespace console::terminal
