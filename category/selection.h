// What a typed selection picks from a list of drinks, and how a drink is listed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace category {

// The number that leaves a category for the main menu.
inline constexpr float kReturnSelection = 99;

struct Choice {
  bool back_to_menu;
  std::size_t drink;  // 0-based; meaningful when not back_to_menu
};

// Compares the selection for exact equality with 1 to `drinks` in order, then 99.
// A number that matches none of them picks the first drink.
Choice choose(float selection, std::size_t drinks);

// " 1) MARTINI", "10) PERFECT MANHATTEN": the number right-aligned in two places.
std::string list_line(std::size_t number, std::string_view name);

}  // namespace category
