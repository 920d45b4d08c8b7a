// What a typed selection picks in a category, and how its drinks are listed.
#include "category/selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using category::choose;
using category::list_line;

// Feeds typed numbers to choose and checks the drink index or the request to go back. A drink is
// picked only by an exact whole number from 1 to the list's length, with 99 reserved for going
// back. Anything else, fractions and negatives included, falls to the first drink.
TEST(Selection, ExactValuesPickTheirDrinkAndEverythingElsePicksTheFirst) {
  struct Case {
    float typed;
    std::size_t drinks;
    bool back;
    // Typed 16 of 16 gives 15; typed 17 gives 0.
    std::size_t drink;  // 0-based
  };
  // The closest floats beside 1 and 99 show that nothing is rounded.
  const float just_above_one = std::nextafter(1.0f, 2.0f);
  const float just_below_99 = std::nextafter(99.0f, 0.0f);
  const Case cases[] = {
      {1, 16, false, 0},
      {2, 16, false, 1},
      {16, 16, false, 15},
      {17, 16, false, 0},  // one past the list
      {8, 7, false, 0},
      {7, 7, false, 6},
      {9, 8, false, 0},
      {0, 16, false, 0},
      {-1, 16, false, 0},
      {-0.0f, 16, false, 0},
      {2.5f, 16, false, 0},
      {just_above_one, 16, false, 0},
      {98, 16, false, 0},
      {99, 16, true, 0},
      {99, 7, true, 0},
      {just_below_99, 16, false, 0},
      {100, 16, false, 0},
      {-99, 16, false, 0},
      {std::numeric_limits<float>::max(), 8, false, 0},
      {std::numeric_limits<float>::denorm_min(), 8, false, 0},
  };
  for (const Case& c : cases) {
    category::Choice got = choose(c.typed, c.drinks);
    EXPECT_EQ(got.back_to_menu, c.back) << c.typed << " of " << c.drinks;
    // When going back, the drink index carries no meaning and is not compared.
    if (!c.back) {
      EXPECT_EQ(got.drink, c.drink) << c.typed << " of " << c.drinks;
    }
  }
}

// Both widths put the names in the same column.
TEST(Selection, ListLinesRightAlignTheNumberInTwoPlaces) {
  EXPECT_EQ(list_line(1, "MARTINI"), " 1) MARTINI");
  EXPECT_EQ(list_line(9, "DRY MANHATTEN"), " 9) DRY MANHATTEN");
  EXPECT_EQ(list_line(10, "PERFECT MANHATTEN"), "10) PERFECT MANHATTEN");
  EXPECT_EQ(list_line(16, "OLD FASHIONED"), "16) OLD FASHIONED");
}

}  // namespace
