// What one drink-category program is made of: its fixed catalogue data.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"

namespace category {

struct Drink {
  std::string_view name;
  // The card body, its lines separated by '\n'; an empty line is an empty piece.
  std::string_view body;
};

struct GlassLine {
  int column;
  std::string_view text;
  int empty_lines_after;
};

struct Catalogue {
  console::ProgramInfo program;
  std::string_view title;
  int title_column;
  int empty_lines_after_dots;
  const GlassLine* glass;  // null when the list has none
  std::span<const Drink> drinks;
  int empty_lines_after_return;
  // Where the program calls the console, for the address in an error report.
  std::uint16_t input_call_offset;
  std::uint16_t hand_over_call_offset;
};

}  // namespace category
