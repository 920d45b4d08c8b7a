// What a typed selection picks from a list of drinks, and how a drink is listed.
#include "category/selection.h"

namespace category {

Choice choose(float selection, std::size_t drinks) {
  for (std::size_t n = 1; n <= drinks; ++n) {
    if (selection == static_cast<float>(n)) return {false, n - 1};
  }
  if (selection == kReturnSelection) return {true, 0};
  return {false, 0};
}

std::string list_line(std::size_t number, std::string_view name) {
  std::string line = number < 10 ? " " : "";
  line += std::to_string(number);
  line += ") ";
  line += name;
  return line;
}

}  // namespace category
