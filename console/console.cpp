// The console of the running program, composed from its parts at start-up, and the
// operations the programs call on it.
#include "console/console.h"

#include <optional>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/endings.h"
#include "console/hand_over.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/terminal/process.h"
#include "console/terminal/signals.h"

namespace console {

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

// Everything one program of the chain holds of the console. The members are built in the
// order the terminal is taken over: the keyboard's raw mode first of all, so that as few
// keys as possible go through line mode, then the display and its description.
struct Console {
  Console(const ProgramInfo& info, int argc, char** argv, bool utf8)
      : program(info), display(utf8, keyboard.from_terminal()), hand_over(display, endings, arguments(argc, argv)) {
    keyboard.decode_with(display.caps().keys, utf8);
  }

  ProgramInfo program;
  Keyboard keyboard;
  Display display;
  Endings endings{program, display, keyboard};
  LineInput input{display, keyboard, endings};
  HandOver hand_over;
};

// The one console, there from start_up to the end of the program.
std::optional<Console> g_console;

Console& the_console() {
  return *g_console;
}

// Screen operations draw on the display from the first one on; print operations do only
// while standard output is the terminal.
core::TextOutput& printing() {
  Display& d = the_console().display;
  if (d.out().stdout_console()) d.start_drawing();
  return d.out();
}

}  // namespace

void start_up(const ProgramInfo& program, int argc, char** argv) {
  terminal::signals::install();
  g_console.emplace(program, argc, argv, terminal::process::locale_utf8());
}

void clear_screen() {
  Display& d = the_console().display;
  d.start_drawing();
  d.out().clear_screen();
}

void print_text(std::string_view s) {
  printing().print_text(s);
}

void print_line(std::string_view s) {
  printing().print_line(s);
}

void tab_to(std::int16_t n) {
  printing().tab_to(n);
}

void print_number(float x) {
  printing().print_number(x);
}

std::string input_text(std::string_view prompt, std::uint16_t call_offset) {
  return the_console().input.input_text(prompt, call_offset);
}

float input_number(std::string_view prompt, std::uint16_t call_offset) {
  return the_console().input.input_number(prompt, call_offset);
}

double text_value(std::string_view text, std::uint16_t call_offset) {
  return the_console().input.text_value(text, call_offset);
}

std::string poll_key() {
  return the_console().input.poll_key();
}

void wait_for_key() {
  the_console().input.wait_for_key();
}

void run_program(std::string_view name, std::uint16_t call_offset) {
  the_console().hand_over.run_program(name, call_offset);
}

void end_program() {
  the_console().endings.end_program();
}

void report_error(Error code, std::uint16_t call_offset) {
  the_console().endings.report_error(code, call_offset);
}

void stop_on_break() {
  the_console().endings.stop_on_break();
}

}  // namespace console
