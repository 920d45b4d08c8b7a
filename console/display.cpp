// Frames: the model drawn on the terminal, the terminal taken over at the first one and
// given back at the last.
#include "console/display.h"

#include "console/terminal/signals.h"
#include "console/terminal/standard_output.h"

namespace console {

namespace signals = terminal::signals;
using core::CursorShape;
using core::StandardOutput;

Display::Display(bool utf8, bool pointer)
    : Display(utf8, pointer, terminal::standard_output::is_terminal()) {}

Display::Display(bool utf8, bool pointer, bool stdout_is_terminal)
    : device_(stdout_is_terminal),
      out_(screen_, stdout_is_terminal ? StandardOutput::kConsole : StandardOutput::kRedirected),
      caps_(device_.capabilities()),
      utf8_(utf8),
      // Entries are chosen on what the display shows, so only where it shows the print
      // output too.
      pointer_(pointer && stdout_is_terminal) {}

void Display::bell() {
  if (!out_.stdout_console()) {
    out_.stdout_bytes().push_back('\a');
  } else {
    ++bells_;
  }
}

void Display::flush_stdout_bytes() {
  std::string& bytes = out_.stdout_bytes();
  if (bytes.empty()) return;
  terminal::standard_output::write(bytes);
  bytes.clear();
}

void Display::read_size() {
  terminal::WindowSize size = device_.size();
  renderer_->resize(size.rows, size.cols);
}

// The first frame takes the terminal over: keypad keys send their terminfo strings, the
// mouse reports presses where that is wanted, and the cursor stays hidden until a key is
// awaited.
void Display::take_over(std::string& frame) {
  renderer_.emplace(caps_, utf8_);
  renderer_->set_raw_output(device_.output_raw());
  signals::take_resized();  // the size is read now anyway
  read_size();
  if (!caps_.smkx.empty()) {
    frame += caps_.smkx;
    device_.push_mode(caps_.rmkx, caps_.smkx);
  }
  if (pointer_ && !caps_.mouse_on.empty()) {
    frame += caps_.mouse_on;
    device_.push_mode(caps_.mouse_off, caps_.mouse_on);
  }
  device_.push_mode(caps_.cnorm, caps_.civis);
  // Newest, so undone first: giving the region back homes the cursor on most terminals,
  // and the cursor is put in its place after it. After a stop the whole screen is drawn
  // again, which takes the region again.
  region_step_ = device_.push_mode({}, {});
}

// Keeps the undo step in step with the scroll region the renderer holds.
void Display::keep_region_undo() {
  std::string undo = renderer_->region_give_back_bytes();
  if (undo == region_undo_) return;
  device_.set_mode(region_step_, undo, {});
  region_undo_ = std::move(undo);
}

// Appends the next frame; false when there is no terminal to draw on.
bool Display::build_frame(std::string& frame) {
  // Taken whether or not a frame can be drawn: a wait ends early while they are set.
  bool resized = signals::take_resized();
  bool continued = signals::take_continued();
  flush_stdout_bytes();
  if (!device_.exists() || !drawing_) return false;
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
    bool plain =
        renderer_->cursor_shown(*mark_) && !core::holds_escape(body) && !core::holds_escape(place);
    if (!plain && !body.empty()) renderer_->hide_cursor(frame);
    frame += body;
    frame += place;
    if (*mark_ != CursorShape::kNormal && !shape_pushed_ && !caps_.cursor_reset.empty()) {
      device_.push_mode(caps_.cursor_reset, {});
      shape_pushed_ = true;
    }
    renderer_->show_cursor(*mark_, frame);
  } else {
    renderer_->hide_cursor(frame);
    frame += body;
  }
  keep_region_undo();
  // Set before the frame goes out, so that a signal that follows it finds it.
  device_.set_exit_cursor(renderer_->cursor_address(screen_.row(), screen_.col()));
  return true;
}

void Display::present() {
  std::string frame;
  if (build_frame(frame)) device_.write(frame);
}

std::optional<std::string> Display::row_pressed(const core::PointerEvent& e) const {
  if (!pointer_ || !renderer_) return std::nullopt;
  const int row = renderer_->model_row_shown(screen_, e.row, e.col);
  if (row == 0) return std::nullopt;
  std::string text;
  for (int c = 1; c <= core::kWidth; ++c) text += static_cast<char>(screen_.cell(row, c).ch);
  return text;
}

void Display::console_write(std::string_view bytes) {
  // Before the display is used, or when standard output is not the terminal, the bytes
  // go to standard output as they are.
  if (!out_.stdout_console() || !drawing_ || !device_.exists()) {
    flush_stdout_bytes();
    terminal::standard_output::write(bytes);
    return;
  }
  for (char ch : bytes) screen_.console_put(static_cast<std::uint8_t>(ch));
}

void Display::shut_down() {
  std::string last;  // the last frame and the terminal's modes put back, in one write
  if (screen_.label_row()) screen_.set_label_row(false);
  hide_mark();
  if (build_frame(last)) {
    // The region goes back in this frame, so its undo step is left with nothing to do.
    if (std::string undo = renderer_->region_give_back_bytes(); !undo.empty()) {
      last += undo;
      renderer_->note_region_given_back();
      keep_region_undo();
    }
    renderer_->place_cursor(screen_.row(), screen_.col(), last);
  }
  device_.give_back(std::move(last));
}

}  // namespace console
