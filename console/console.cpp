// The console of a running program: its start, its print operations, and frames to the terminal.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "console/console_state.h"
#include "console/locale_name.h"
#include "console/mode_stack.h"
#include "console/signals.h"
#include "console/tty.h"

namespace console {

ConsoleState& state() {
  static ConsoleState s;
  return s;
}

namespace {
bool utf8_locale() {
  return names_utf8(
      character_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")));
}

void flush_stdout_bytes() {
  std::string& bytes = state().out.stdout_bytes();
  if (bytes.empty()) return;
  tty::write_all(STDOUT_FILENO, bytes);
  bytes.clear();
}

void update_size() {
  ConsoleState& s = state();
  int rows = 0;
  int cols = 0;
  tty::window_size(s.display_fd, rows, cols);
  s.renderer->resize(rows, cols);
}

// The first frame takes the terminal over: keypad keys send their terminfo
// strings, and the cursor stays hidden until someone waits for a key.
void take_over_terminal(std::string& frame) {
  ConsoleState& s = state();
  s.renderer.emplace(s.caps, s.utf8);
  termios modes{};
  s.renderer->set_raw_output(::tcgetattr(s.display_fd, &modes) == 0 &&
                             (modes.c_oflag & OPOST) == 0);
  signals::take_resized();  // the size is read now anyway
  update_size();
  if (s.keyboard_raw && !s.caps.smkx.empty()) {
    frame += s.caps.smkx;
    mode_stack::push_bytes(s.display_fd, s.caps.rmkx, s.caps.smkx);
  }
  mode_stack::push_bytes(s.display_fd, s.caps.cnorm, s.caps.civis);
  // Newest, so undone first: giving the region back homes the cursor on most
  // terminals, and the cursor is put in its place after it. After a stop the whole
  // screen is drawn again, which takes the region again.
  s.region_step = mode_stack::push_bytes(s.display_fd, {}, {});
}

// Keeps the undo step in step with the scroll region the renderer holds.
void note_region() {
  ConsoleState& s = state();
  std::string undo = s.renderer->region_release();
  if (undo == s.region_undo) return;
  mode_stack::set_bytes(s.region_step, undo, {});
  s.region_undo = std::move(undo);
}

// Gives the scroll region back before bytes go around the renderer or the program ends.
void release_region(std::string& out) {
  ConsoleState& s = state();
  std::string undo = s.renderer->region_release();
  if (undo.empty()) return;
  out += undo;
  s.renderer->region_released();
  note_region();
}
// The line editor's cursor mark on the cursor, underline or block where the
// terminal takes a cursor style; the terminal's own style comes back at the end.
void show_mark(std::string& frame) {
  ConsoleState& s = state();
  if (s.mark_shape != CursorShape::kNormal && !s.shape_pushed && !s.caps.cursor_reset.empty()) {
    mode_stack::push_bytes(s.display_fd, s.caps.cursor_reset, {});
    s.shape_pushed = true;
  }
  s.renderer->show_cursor(s.mark_shape, frame);
}
}  // namespace

void use_display() {
  state().display_used = true;
}

void start_up(const ProgramInfo& program, int argc, char** argv) {
  ConsoleState& s = state();
  s.program = program;
  s.argc = argc;
  s.argv = argv;
  s.stdin_console = ::isatty(STDIN_FILENO) == 1;
  s.stdout_console = ::isatty(STDOUT_FILENO) == 1;
  s.out.set_to_stdout(!s.stdout_console);
  s.utf8 = utf8_locale();
  signals::install();
  // Raw mode first of all, so that as few keys as possible go through line mode.
  if (s.stdin_console) {
    termios found{};
    if (::tcgetattr(STDIN_FILENO, &found) == 0) {
      termios raw = tty::raw_modes(found);
      mode_stack::push_modes(STDIN_FILENO, found, raw);
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      s.keyboard_raw = true;
      // Keys typed before now (during a hand-over, say) went through line mode, where
      // the kernel turned each Enter into a line feed: their line feeds are Enters.
      if ((found.c_iflag & ICRNL) != 0 && (found.c_iflag & IGNCR) == 0) {
        s.line_mode_bytes = tty::bytes_waiting(STDIN_FILENO);
      }
    }
  }
  s.display_fd = tty::open_display(s.stdout_console, s.display_opened);
  if (s.display_fd >= 0) s.caps = load_term_caps(nullptr, s.display_fd);
  if (s.stdin_console) s.keys.emplace(s.caps.keys, s.utf8);
}

namespace {
// Appends the next frame; false when there is no display to draw on.
bool build_frame(std::string& frame) {
  ConsoleState& s = state();
  flush_stdout_bytes();
  if (s.display_fd < 0 || !s.display_used) return false;
  if (!s.renderer) {
    take_over_terminal(frame);
  } else {
    bool resized = signals::take_resized();
    bool continued = signals::take_continued();
    if (resized) update_size();
    if (resized || continued) s.renderer->invalidate();
  }
  std::string body;
  s.renderer->draw(s.screen, body);
  // After bytes went around the renderer the cursor follows them; leave it there.
  if (s.foreign_output) {
    if (!body.empty()) s.renderer->hide_cursor(frame);
    frame += body;
  } else if (s.mark_shown) {
    std::string place;
    s.renderer->place_cursor(s.screen.row(), s.screen.col(), place);
    // A frame of glyphs and plain steps (a typed character, say) is drawn as a
    // terminal echoes: the visible cursor just moves along.
    bool plain = s.renderer->cursor_shown(s.mark_shape) && body.find('\x1b') == std::string::npos &&
                 place.find('\x1b') == std::string::npos;
    if (!plain && !body.empty()) s.renderer->hide_cursor(frame);
    frame += body;
    frame += place;
    show_mark(frame);
  } else {
    s.renderer->hide_cursor(frame);
    frame += body;
  }
  note_region();
  // Set before the frame goes out, so a signal that follows it finds it.
  if (!s.foreign_output) {
    mode_stack::set_exit_cursor(s.renderer->cursor_address(s.screen.row(), s.screen.col()));
  }
  return true;
}
}  // namespace

void present() {
  std::string frame;
  if (build_frame(frame)) tty::write_all(state().display_fd, frame);
}

void console_write(std::string_view bytes) {
  ConsoleState& s = state();
  present();
  // Once bytes have gone around the renderer, the next ones follow them.
  if (s.stdout_console && s.renderer && !s.foreign_output) {
    std::string place;
    release_region(place);
    s.renderer->place_cursor(s.screen.row(), s.screen.col(), place);
    tty::write_all(s.display_fd, place);
    s.renderer->forget_cursor();
    s.foreign_output = true;
    mode_stack::set_exit_cursor({});
  }
  tty::write_all(STDOUT_FILENO, bytes);
}

void shut_down_console() {
  ConsoleState& s = state();
  std::string last;  // the last frame and the terminal's modes put back, in one write
  if (s.screen.label_row()) s.screen.set_label_row(false);
  build_frame(last);
  if (s.renderer) release_region(last);
  if (s.renderer && !s.foreign_output) {
    s.renderer->place_cursor(s.screen.row(), s.screen.col(), last);
  }
  mode_stack::take_undo_bytes(last);
  tty::write_all(s.display_fd, last);
  mode_stack::restore_modes();
  if (s.display_opened) {
    ::close(s.display_fd);
    s.display_fd = -1;
    s.display_opened = false;
  }
}

void clear_screen() {
  use_display();
  state().out.clear_screen();
}

void print_text(std::string_view s) {
  ConsoleState& c = state();
  if (!c.out.to_stdout()) use_display();
  c.out.print_text(s);
}

void print_line(std::string_view s) {
  ConsoleState& c = state();
  if (!c.out.to_stdout()) use_display();
  c.out.print_line(s);
}

void tab_to(std::int16_t n) {
  ConsoleState& c = state();
  if (!c.out.to_stdout()) use_display();
  c.out.tab_to(n);
}

void print_number(float x) {
  ConsoleState& c = state();
  if (!c.out.to_stdout()) use_display();
  c.out.print_number(x);
}

}  // namespace console
