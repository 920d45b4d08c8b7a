// The display's terminal is the page's widget: an xterm-compatible terminal of exactly
// 80 x 25 that takes bytes as they are sent. It outlives the programs of the chain, as a
// terminal does, so the modes switched on it are kept here and not in a program's objects.
#include "console/terminal/display_device.h"

#include <string>
#include <vector>

#include "console/terminal/web/page.h"

namespace console::terminal {

namespace {
// The undo bytes of every mode switched on, in the order they were.
std::vector<std::string>& mode_undos() {
  static std::vector<std::string> undos;
  return undos;
}

// What the widget understands of xterm's description, in the forms the renderer expands
// by itself. The cursor styles are the steady ones: the page makes the cursor blink. Clicks
// and taps come as xterm's reports of presses and releases, in the SGR form.
core::TermCaps widget_caps() {
  core::TermCaps caps = core::vt100_caps();
  caps.cursor_block = "\x1b[2 q";
  caps.cursor_underline = "\x1b[4 q";
  caps.cursor_reset = "\x1b[0 q";
  caps.indn = core::CapString("\x1b[%p1%dS");
  caps.hpa = core::CapString("\x1b[%i%p1%dG");
  caps.vpa = core::CapString("\x1b[%i%p1%dd");
  caps.mouse_on = "\x1b[?1000h\x1b[?1006h";   // report presses and releases, in the SGR form
  caps.mouse_off = "\x1b[?1006l\x1b[?1000l";  // SGR form off, reports off
  return caps;
}
}  // namespace

DisplayDevice::DisplayDevice(bool) : handle_(0) {}

DisplayDevice::~DisplayDevice() = default;

core::TermCaps DisplayDevice::capabilities() const {
  return widget_caps();
}

bool DisplayDevice::output_raw() const {
  return true;
}

WindowSize DisplayDevice::size() const {
  return WindowSize{25, 80};
}

void DisplayDevice::write(std::string_view bytes) const {
  web::show(bytes);
}

int DisplayDevice::push_mode(std::string_view undo, std::string_view) {
  mode_undos().emplace_back(undo);
  return static_cast<int>(mode_undos().size()) - 1;
}

void DisplayDevice::set_mode(int step, std::string_view undo, std::string_view) {
  if (step >= 0 && step < static_cast<int>(mode_undos().size())) mode_undos()[step] = undo;
}

void DisplayDevice::set_exit_cursor(std::string_view) {}

void DisplayDevice::give_back(std::string last) {
  std::vector<std::string>& undos = mode_undos();
  for (auto it = undos.rbegin(); it != undos.rend(); ++it) last += *it;
  undos.clear();
  write(last);
  handle_ = -1;
  opened_ = false;  // the widget is the page's: nothing to close
}

}  // namespace console::terminal
