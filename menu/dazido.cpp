// DAZIDO, the main menu: the system's title and its eight entries, and the
// hand-over to "D" followed by the selection exactly as it was typed.
#include <array>
#include <string>
#include <string_view>

#include "console/console.h"

namespace {
using namespace console;

constexpr ProgramInfo kProgram{"DAZIDO  ", 0x0F5A};

// Where the program calls the console, for the address in an error report.
constexpr std::uint16_t kInputCallOffset = 0x0143;
constexpr std::uint16_t kValueCallOffset = 0x0160;
constexpr std::uint16_t kHandOverCallOffset = 0x01BD;

constexpr std::int16_t kTitleColumn = 27;
constexpr std::string_view kTitle = "ZORVENTAL-QUIMBERASKE";
constexpr std::string_view kPrompt = "Make a selection and press ENTER to view drinks";

// The entry number is a label's place in this table; every drawing takes all eight.
constexpr std::array<std::string_view, 8> kLabels = {
    "BAR EQUIPMENT",           "FROZEN DAZIDO",
    "POLYNESIAN DAZIDO",       "NON-ALCOHOLIC DAZIDO",
    "MARTINIS and MANHATTANS", "CHAMPAGNE and WINE DAZIDO",
    "COFFEE DAZIDO",           "Exit Program",
};

void draw_menu() {
  clear_screen();
  tab_to(kTitleColumn);
  print_text("");
  print_line(kTitle);
  tab_to(kTitleColumn);
  print_text("");
  print_line(std::string(kTitle.size(), '.'));
  print_line("");
  print_line("");
  float entry = 1;
  for (std::string_view label : kLabels) {
    print_text("  ");
    print_number(entry);
    print_text(". ");
    print_line(label);
    entry += 1;
  }
  print_line("");
  print_line("");
}
}  // namespace

int main(int argc, char** argv) {
  start_up(kProgram, argc, argv);
  std::string selection;
  for (;;) {
    draw_menu();
    selection = input_text(kPrompt, kInputCallOffset);
    double value = text_value(selection, kValueCallOffset);
    if (value >= 1 && value <= 8) break;
  }
  clear_screen();
  print_line("");
  run_program("D" + selection, kHandOverCallOffset);
}
