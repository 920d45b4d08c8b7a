// The display's terminal through its descriptor: terminfo for its description, the tty
// for its size and modes, the mode stack for every mode switched on.
#include "console/terminal/display_device.h"

#include <termios.h>

#include "console/terminal/posix/mode_stack.h"
#include "console/terminal/posix/quirks.h"
#include "console/terminal/posix/terminfo.h"
#include "console/terminal/posix/tty.h"

namespace console::terminal {

// opened_ records whether the descriptor is this object's to close: the destructor and give_back()
// close it only when it is set.
DisplayDevice::DisplayDevice(bool stdout_is_terminal)
    : handle_(tty::open_display(stdout_is_terminal, opened_)) {}

DisplayDevice::~DisplayDevice() {
  if (opened_) tty::close_display(handle_);
}

core::TermCaps DisplayDevice::capabilities() const {
  // With no display the VT100 set stands in; the quirks and environment switches are applied to
  // either table.
  core::TermCaps caps = exists() ? load_term_caps(nullptr, handle_) : core::vt100_caps();
  apply_quirks(caps);
  return caps;
}

bool DisplayDevice::output_raw() const {
  termios modes{};
  // With OPOST off, the terminal driver passes output through untranslated, so a line feed gains
  // no carriage return. Modes that cannot be read count as not raw.
  return tty::get_modes(handle_, modes) && (modes.c_oflag & OPOST) == 0;
}

WindowSize DisplayDevice::size() const {
  WindowSize size;
  tty::window_size(handle_, size.rows, size.cols);
  return size;
}

void DisplayDevice::write(std::string_view bytes) const {
  tty::write_all(handle_, bytes);
}

int DisplayDevice::push_mode(std::string_view undo, std::string_view redo) {
  return mode_stack::push_bytes(handle_, undo, redo);
}

void DisplayDevice::set_mode(int step, std::string_view undo, std::string_view redo) {
  mode_stack::set_bytes(step, undo, redo);
}

void DisplayDevice::set_exit_cursor(std::string_view move) {
  mode_stack::set_exit_cursor(move);
}

// The undo bytes join `last` and go out in one write while the console's modes still hold; the
// modes come back next, and the descriptor is closed last because both steps may need it.
void DisplayDevice::give_back(std::string last) {
  mode_stack::take_undo_bytes(last);
  write(last);
  mode_stack::restore_modes();
  if (opened_) {
    tty::close_display(handle_);
    // Cleared so that the destructor does not close the descriptor a second time.
    handle_ = -1;
    opened_ = false;
  }
}

}  // namespace console::terminal
