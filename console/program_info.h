// What identifies a program of the chain in its error reports.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

struct ProgramInfo {
  // A module name of any other length than 8 does not compile.
  consteval ProgramInfo(std::string_view name, std::uint16_t segment)
      : module_name(name), load_segment(segment) {
    if (name.size() != 8) throw "a module name is exactly 8 characters, padded with blanks";
  }

  std::string_view module_name;
  std::uint16_t load_segment;
};

}  // namespace console
