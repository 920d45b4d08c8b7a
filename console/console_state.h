// The one console of a running program, shared by the platform layer's files.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/renderer.h"
#include "console/screen.h"
#include "console/term_caps.h"
#include "console/text_output.h"

namespace console {

struct ConsoleState {
  ProgramInfo program{"        ", 0};
  int argc = 0;
  char** argv = nullptr;

  bool stdin_console = false;   // standard input is a terminal: keys come from it
  bool stdout_console = false;  // standard output is a terminal: prints go to the display

  Screen screen;
  TextOutput out{screen, false};

  int display_fd = -1;          // the terminal showing the display, or -1 (cell model only)
  bool display_opened = false;  // display_fd was opened here, not inherited
  bool keyboard_raw = false;
  int line_mode_bytes = 0;      // bytes typed before raw mode, still to be read
  bool display_used = false;    // a screen operation has happened
  bool foreign_output = false;  // bytes reached the display around the renderer
  bool utf8 = false;            // the locale's characters are UTF-8
  TermCaps caps;
  std::optional<Renderer> renderer;

  std::optional<KeyDecoder> keys;  // decodes the terminal's bytes when standard input is one
  bool mark_shown = false;         // the line editor's cursor mark is up while waiting
  CursorShape mark_shape = CursorShape::kUnderline;
  bool shape_pushed = false;  // the undo step for a changed cursor shape is on the stack
  int region_step = -1;       // the undo step that gives the scroll region back
  std::string region_undo;    // what that step holds now
};

ConsoleState& state();

// Brings the display up to date and flushes output meant for standard output;
// with the cursor mark up, the terminal cursor is left on it in its shape.
void present();
// Screen operations draw on the display from here on.
void use_display();
// Writes bytes to standard output the way the operating system's console output
// would: after the display is up to date, with the terminal cursor at the console's.
void console_write(std::string_view bytes);
// Puts back everything start_up took over; the text stays on the screen.
void shut_down_console();

}  // namespace console
