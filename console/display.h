// The display of a running program: the cell model, and the renderer that alone brings
// the terminal up to date with it, one frame at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/core/pointer.h"
#include "console/core/renderer.h"
#include "console/core/screen.h"
#include "console/core/term_caps.h"
#include "console/core/text_output.h"
#include "console/terminal/display_device.h"

namespace console {

class Display {
 public:
  // `utf8`: the locale's characters are UTF-8. `pointer`: clicks and taps are wanted, as
  // when the keyboard is the terminal; they are asked of the terminal where it can report
  // them and the display is the console. Whether standard output is the console is asked
  // once, here, and the text output keeps the answer.
  Display(bool utf8, bool pointer);
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  core::Screen& screen() { return screen_; }
  core::TextOutput& out() { return out_; }
  const core::TermCaps& caps() const { return caps_; }

  // A screen operation happened: the model is drawn on the terminal from now on.
  void start_drawing() { drawing_ = true; }
  // The cursor mark shown while a key is awaited, in its shape; none while drawing.
  void show_mark(core::CursorShape shape) { mark_ = shape; }
  void hide_mark() { mark_.reset(); }
  // The bell, sent with the next frame (or to a redirected standard output).
  void bell();

  // Brings the terminal up to date (after a resize or a continue, whole) and hands
  // pending output to a redirected standard output.
  void present();
  // The text of the screen's row under a press, as the person saw it when pressing: none
  // when the press is off the part of the screen shown, or when the screen has changed
  // since it was last drawn, so that a press made on an earlier screen (a program's that
  // has handed over since, say) never picks on this one.
  std::optional<std::string> row_pressed(const core::PointerEvent& e) const;
  // What the operating system's console output writes: into the model at the cursor,
  // or to a redirected standard output as it stands.
  void console_write(std::string_view bytes);
  // The last frame: the key-label row off, the terminal cursor at the console's cursor,
  // and every terminal mode put back; the text stays on the screen.
  void shut_down();

 private:
  Display(bool utf8, bool pointer, bool stdout_is_terminal);
  void flush_stdout_bytes();
  void take_over(std::string& frame);
  void read_size();  // the terminal's size, handed to the renderer
  void keep_region_undo();
  bool build_frame(std::string& frame);

  terminal::DisplayDevice device_;
  core::Screen screen_;
  core::TextOutput out_;
  core::TermCaps caps_;  // before the renderer, which keeps a reference to it
  std::optional<core::Renderer> renderer_;
  bool utf8_;
  bool pointer_;
  bool drawing_ = false;
  std::optional<core::CursorShape> mark_;
  int bells_ = 0;
  bool shape_pushed_ = false;  // the undo step for a changed cursor shape is on the stack
  int region_step_ = -1;       // the undo step that gives the scroll region back
  std::string region_undo_;    // what that step holds now
};

}  // namespace console
