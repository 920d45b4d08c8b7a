// The screens of the four programs as their layouts describe them.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/catalogue_expected.h"
#include "tests/support/expected_screen.h"

namespace e2e {

inline constexpr char kMenuPrompt[] = "Make a selection and press ENTER to view drinks? ";
inline constexpr char kListPrompt[] = "Make a selection and press ENTER for ingredients? ";
inline constexpr int kMenuPromptRow = 15;

inline std::vector<testsupport::Placement> menu_placements() {
  return {
      {1, 27, "ZORVENTAL-QUIMBERASKE"},         {2, 27, "....................."},
      {5, 1, "   1 . BAR EQUIPMENT"},           {6, 1, "   2 . FROZEN DAZIDO"},
      {7, 1, "   3 . POLYNESIAN DAZIDO"},       {8, 1, "   4 . NON-ALCOHOLIC DAZIDO"},
      {9, 1, "   5 . MARTINIS and MANHATTANS"}, {10, 1, "   6 . CHAMPAGNE and WINE DAZIDO"},
      {11, 1, "   7 . COFFEE DAZIDO"},          {12, 1, "   8 . Exit Program"},
  };
}

// The main menu waiting for a selection, with `typed` after the prompt.
inline std::vector<std::string> menu_screen(const std::string& typed = "") {
  auto p = menu_placements();
  p.push_back({kMenuPromptRow, 1, kMenuPrompt + typed});
  return testsupport::expected_screen(p);
}

inline std::vector<std::string> list_screen(const ExpectedCategory& c,
                                            const std::string& typed = "") {
  auto p = c.list;
  p.push_back({c.prompt_row, 1, kListPrompt + typed});
  return testsupport::expected_screen(p);
}

// Five empty rows, the name at column 25, an empty row, the body from row 8 with
// its text at column 25, two empty rows and the key prompt.
inline std::vector<testsupport::Placement> card_placements(const ExpectedDrink& d) {
  std::vector<testsupport::Placement> p = {{6, 25, d.name}};
  int row = 8;
  for (const std::string& line : d.body) {
    if (!line.empty()) p.push_back({row, 25, line});
    ++row;
  }
  p.push_back({row + 2, 1, "Press a key to continue..."});
  return p;
}
inline std::vector<std::string> card_screen(const ExpectedDrink& d) {
  return testsupport::expected_screen(card_placements(d));
}

}  // namespace e2e
