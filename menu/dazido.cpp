// DAZIDO, the main menu: the system's title and its eight entries.
#include <array>
#include <string_view>

#include "console/console.h"

namespace {
constexpr console::ProgramInfo kProgram{"DAZIDO  ", 0x0F5A};

constexpr std::array<std::string_view, 8> kLabels = {
    "BAR EQUIPMENT",           "FROZEN DAZIDO",
    "POLYNESIAN DAZIDO",       "NON-ALCOHOLIC DAZIDO",
    "MARTINIS and MANHATTANS", "CHAMPAGNE and WINE DAZIDO",
    "COFFEE DAZIDO",           "Exit Program",
};
}  // namespace

int main(int argc, char** argv) {
  using namespace console;
  start_up(kProgram, argc, argv);
  clear_screen();
  tab_to(27);
  print_text("");
  print_line("ZORVENTAL-QUIMBERASKE");
  tab_to(27);
  print_text("");
  print_line(".....................");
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
  end_program();
}
