// A test program that runs the console operations named on its command line, in
// order: clear, text=S, line=S, tab=N, num=X, run=NAME, error=CODE, break, end,
// pid=FILE (write the process id there), wait or waitkey (wait_for_key), input=PROMPT
// and number=PROMPT (line input, then the result printed as a line in brackets),
// value=TEXT (text_value, printed the same way), poll (poll_key, its codes printed
// as "<c,c>"), and churn (without end, a numbered line and a wait for a key: fed a
// stream of keys, the program is drawing all the time). The command line is passed on
// by run=NAME as it stands.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/core/number_text.h"

namespace {
constexpr console::ProgramInfo kProgram{"PROBE   ", 0x0F5A};
constexpr std::uint16_t kCallOffset = 0x0042;
}  // namespace

int main(int argc, char** argv) {
  using namespace console;
  start_up(kProgram, argc, argv);
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view op = arg.substr(0, arg.find('='));
    std::string value(arg.size() > op.size() ? arg.substr(op.size() + 1) : std::string_view());
    if (op == "clear") {
      clear_screen();
    } else if (op == "text") {
      print_text(value);
    } else if (op == "line") {
      print_line(value);
    } else if (op == "tab") {
      tab_to(static_cast<std::int16_t>(std::atoi(value.c_str())));
    } else if (op == "num") {
      print_number(std::strtof(value.c_str(), nullptr));
    } else if (op == "run") {
      run_program(value, kCallOffset);
    } else if (op == "error") {
      report_error(static_cast<Error>(std::atoi(value.c_str())), kCallOffset);
    } else if (op == "break") {
      stop_on_break();
    } else if (op == "pid") {
      std::FILE* f = std::fopen(value.c_str(), "w");
      if (f != nullptr) {
        std::fprintf(f, "%d\n", static_cast<int>(::getpid()));
        std::fclose(f);
      }
    } else if (op == "wait" || op == "waitkey") {
      wait_for_key();
    } else if (op == "input") {
      print_line("[" + input_text(value, kCallOffset) + "]");
    } else if (op == "number") {
      print_line("[" + core::number_text(input_number(value, kCallOffset)) + "]");
    } else if (op == "value") {
      char digits[40];
      std::snprintf(digits, sizeof digits, "%.17g", text_value(value, kCallOffset));
      print_line(std::string("[") + digits + "]");
    } else if (op == "poll") {
      std::string codes;
      for (char ch : poll_key()) {
        codes += codes.empty() ? "" : ",";
        codes += std::to_string(static_cast<unsigned char>(ch));
      }
      print_line("<" + codes + ">");
    } else if (op == "churn") {
      for (long n = 0;; ++n) {
        print_line("churn " + std::to_string(n) + std::string(60, '='));
        wait_for_key();
      }
    } else if (op == "end") {
      end_program();
    }
  }
  end_program();
}
