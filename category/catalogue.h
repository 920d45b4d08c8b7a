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

// What the frame relies on, checked when a program is compiled: one or two empty
// lines where the layout has them, drinks numbered below the return entry's 99,
// every card body a line or more that neither begins nor ends with an empty line,
// and only printable characters.
constexpr bool well_formed(const Catalogue& c) {
  auto one_or_two = [](int n) { return n == 1 || n == 2; };
  auto printable = [](std::string_view text, bool newlines) {
    for (char ch : text) {
      if (ch == '\n' && newlines) continue;
      if (ch < ' ' || ch > '~') return false;
    }
    return true;
  };
  if (!one_or_two(c.empty_lines_after_dots) || !one_or_two(c.empty_lines_after_return)) {
    return false;
  }
  if (c.glass != nullptr &&
      (!one_or_two(c.glass->empty_lines_after) || !printable(c.glass->text, false))) {
    return false;
  }
  if (c.title.empty() || !printable(c.title, false)) return false;
  if (c.drinks.empty() || c.drinks.size() >= 99) return false;
  for (const Drink& d : c.drinks) {
    if (d.name.empty() || !printable(d.name, false) || !printable(d.body, true)) return false;
    if (d.body.empty() || d.body.front() == '\n' || d.body.back() == '\n') return false;
  }
  return true;
}

}  // namespace category
