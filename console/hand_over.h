// run_program: the named program file checked while the running program is still whole,
// then the terminal put back and the process replaced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "console/endings.h"

namespace console {

class HandOver {
 public:
  // `arguments`: what the running program was started with after its name; they go on to
  // the next program unchanged.
  HandOver(Display& display, Endings& endings, std::vector<std::string> arguments)
      : display_(display), endings_(endings), arguments_(std::move(arguments)) {}

  [[noreturn]] void run_program(std::string_view name, std::uint16_t call_offset);

 private:
  Display& display_;
  Endings& endings_;
  std::vector<std::string> arguments_;
};

}  // namespace console
