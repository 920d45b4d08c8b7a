// The endings of a program: the normal end, the error report, the break, and the pause
// before leaving.
#pragma once

#include <cstdint>

#include "console/core/errors.h"
#include "console/display.h"
#include "console/keyboard.h"
#include "console/program_info.h"

namespace console {

class Endings {
 public:
  Endings(const ProgramInfo& program, Display& display, Keyboard& keyboard)
      : program_(program), display_(display), keyboard_(keyboard) {}

  [[noreturn]] void end_program();
  [[noreturn]] void report_error(core::Error code, std::uint16_t call_offset);
  [[noreturn]] void stop_on_break();

 private:
  void exit_pause();
  [[noreturn]] void finish(bool pause);

  const ProgramInfo& program_;
  Display& display_;
  Keyboard& keyboard_;
};

}  // namespace console
