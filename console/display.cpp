// Frames: the model drawn on the terminal, the terminal taken over at the first one and
// given back at the last.
#include "console/display.h"

#include <unistd.h>

#include "console/terminal/mode_stack.h"
#include "console/terminal/signals.h"
#include "console/terminal/tty.h"

namespace console {

namespace mode_stack = terminal::mode_stack;
namespace signals = terminal::signals;
namespace tty = terminal::tty;
using core::CursorShape;

Display::Display(Setup setup)
    : out_(screen_, !setup.stdout_console),
      caps_(std::move(setup.caps)),
      stdout_console_(setup.stdout_console),
      utf8_(setup.utf8),
      fd_(setup.fd),
      fd_opened_(setup.fd_opened) {}

void Display::bell() {
  if (to_stdout()) {
    out_.stdout_bytes().push_back('\a');
  } else {
    ++bells_;
  }
}

void Display::flush_stdout_bytes() {
  std::string& bytes = out_.stdout_bytes();
  if (bytes.empty()) return;
  tty::write_all(STDOUT_FILENO, bytes);
  bytes.clear();
}

void Display::read_size() {
  int rows = 0;
  int cols = 0;
  tty::window_size(fd_, rows, cols);
  renderer_->resize(rows, cols);
}

// The first frame takes the terminal over: keypad keys send their terminfo strings, and
// the cursor stays hidden until a key is awaited.
void Display::take_over(std::string& frame) {
  renderer_.emplace(caps_, utf8_);
  termios modes{};
  renderer_->set_raw_output(tty::get_modes(fd_, modes) && (modes.c_oflag & OPOST) == 0);
  signals::take_resized();  // the size is read now anyway
  read_size();
  if (!caps_.smkx.empty()) {
    frame += caps_.smkx;
    mode_stack::push_bytes(fd_, caps_.rmkx, caps_.smkx);
  }
  mode_stack::push_bytes(fd_, caps_.cnorm, caps_.civis);
  // Newest, so undone first: giving the region back homes the cursor on most terminals,
  // and the cursor is put in its place after it. After a stop the whole screen is drawn
  // again, which takes the region again.
  region_step_ = mode_stack::push_bytes(fd_, {}, {});
}

// Keeps the undo step in step with the scroll region the renderer holds.
void Display::note_region() {
  std::string undo = renderer_->region_release();
  if (undo == region_undo_) return;
  mode_stack::set_bytes(region_step_, undo, {});
  region_undo_ = std::move(undo);
}

void Display::release_region(std::string& out) {
  std::string undo = renderer_->region_release();
  if (undo.empty()) return;
  out += undo;
  renderer_->region_released();
  note_region();
}

// Appends the next frame; false when there is no terminal to draw on.
bool Display::build_frame(std::string& frame) {
  // Taken whether or not a frame can be drawn: a wait ends early while they are set.
  bool resized = signals::take_resized();
  bool continued = signals::take_continued();
  flush_stdout_bytes();
  if (fd_ < 0 || !used_) return false;
  if (!renderer_) {
    take_over(frame);
  } else if (resized || continued) {
    if (resized) read_size();
    renderer_->invalidate();
  }
  frame.append(static_cast<std::size_t>(bells_), '\a');
  bells_ = 0;
  std::string body;
  renderer_->draw(screen_, body);
  if (mark_) {
    std::string place;
    renderer_->place_cursor(screen_.row(), screen_.col(), place);
    // A frame of glyphs and plain steps (a typed character, say) is drawn as a terminal
    // echoes: the visible cursor just moves along.
    bool plain = renderer_->cursor_shown(*mark_) && body.find('\x1b') == std::string::npos &&
                 place.find('\x1b') == std::string::npos;
    if (!plain && !body.empty()) renderer_->hide_cursor(frame);
    frame += body;
    frame += place;
    if (*mark_ != CursorShape::kNormal && !shape_pushed_ && !caps_.cursor_reset.empty()) {
      mode_stack::push_bytes(fd_, caps_.cursor_reset, {});
      shape_pushed_ = true;
    }
    renderer_->show_cursor(*mark_, frame);
  } else {
    renderer_->hide_cursor(frame);
    frame += body;
  }
  note_region();
  // Set before the frame goes out, so that a signal that follows it finds it.
  mode_stack::set_exit_cursor(renderer_->cursor_address(screen_.row(), screen_.col()));
  return true;
}

void Display::present() {
  std::string frame;
  if (build_frame(frame)) tty::write_all(fd_, frame);
}

void Display::console_write(std::string_view bytes) {
  // Before the display is used, or when standard output is not the terminal, the bytes
  // go to standard output as they are.
  if (!stdout_console_ || !used_ || fd_ < 0) {
    flush_stdout_bytes();
    tty::write_all(STDOUT_FILENO, bytes);
    return;
  }
  for (char ch : bytes) screen_.console_put(static_cast<std::uint8_t>(ch));
}

void Display::shut_down() {
  std::string last;  // the last frame and the terminal's modes put back, in one write
  if (screen_.label_row()) screen_.set_label_row(false);
  hide_mark();
  if (build_frame(last)) {
    release_region(last);
    renderer_->place_cursor(screen_.row(), screen_.col(), last);
  }
  mode_stack::take_undo_bytes(last);
  tty::write_all(fd_, last);
  mode_stack::restore_modes();
  if (fd_opened_) {
    tty::close_display(fd_);
    fd_ = -1;
    fd_opened_ = false;
  }
}

}  // namespace console
