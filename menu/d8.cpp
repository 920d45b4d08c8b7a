// D8, the program behind the main menu's "Exit Program": it ends the chain.
#include "console/console.h"

namespace {
constexpr console::ProgramInfo kProgram{"D8      ", 0x0F5A};
}  // namespace

int main(int argc, char** argv) {
  console::start_up(kProgram, argc, argv);
  console::end_program();
}
