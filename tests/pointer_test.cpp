// Mouse reports read as events, and the entry a press on a row of the screen picks.
#include "console/core/pointer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/screen_layouts.h"

namespace console::core {
namespace {

using Entries = std::vector<std::optional<std::string>>;

// What each of a screen's 25 rows picks.
Entries picks(const std::vector<std::string>& screen) {
  Entries out;
  for (const std::string& row : screen) out.push_back(entry_number(row));
  return out;
}

TEST(Pointer, EveryEntryOfTheMainMenuAndNothingElse) {
  Entries want(25);
  for (int n = 1; n <= 8; ++n) want[static_cast<std::size_t>(4 + n - 1)] = std::to_string(n);
  EXPECT_EQ(picks(e2e::menu_screen()), want);
  // What was typed at the prompt is no entry.
  EXPECT_EQ(picks(e2e::menu_screen("5")), want);
}

TEST(Pointer, EveryDrinkOfEachListAndTheWayBack) {
  for (const e2e::ExpectedCategory* c : {&e2e::kMartinis, &e2e::kChampagne, &e2e::kCoffee}) {
    SCOPED_TRACE(c->program);
    // The list's lines at column 1 are its drinks in order, then the way back.
    Entries want(25);
    int n = 0;
    for (const testsupport::Placement& p : c->list) {
      if (p.col != 1) continue;
      ++n;
      want[static_cast<std::size_t>(p.row - 1)] =
          n <= static_cast<int>(c->drinks.size()) ? std::to_string(n) : "99";
    }
    ASSERT_EQ(n, static_cast<int>(c->drinks.size()) + 1);
    EXPECT_EQ(picks(e2e::list_screen(*c)), want);
    EXPECT_EQ(picks(e2e::list_screen(*c, "12")), want);
  }
}

TEST(Pointer, NoRowOfACardIsAnEntry) {
  for (const e2e::ExpectedCategory* c : {&e2e::kMartinis, &e2e::kChampagne, &e2e::kCoffee}) {
    for (const e2e::ExpectedDrink& d : c->drinks) {
      SCOPED_TRACE(d.name);
      EXPECT_EQ(picks(e2e::card_screen(d)), Entries(25));
    }
  }
}

TEST(Pointer, RowsThatAreEntriesAndRowsThatAreNot) {
  struct Case {
    std::string row;
    std::optional<std::string> number;
  };
  const Case cases[] = {
      {"   5 . MARTINIS and MANHATTANS", "5"},
      {" 3) EXTRA DRY MARTINI", "3"},
      {"99) Return To Main Menu", "99"},
      {"5. X", "5"},
      {"12    ) X", "12"},
      {"007) X", "007"},          // the number as the screen shows it
      {"   5 .X", std::nullopt},  // no blank after the mark
      {"   5 .", std::nullopt},
      {"   5 , X", std::nullopt},
      {"   5 X", std::nullopt},
      {"   5", std::nullopt},
      {"   . X", std::nullopt},
      {"  -1) X", std::nullopt},
      {"  x1) X", std::nullopt},
      {"  1x) X", std::nullopt},
      {"Make a selection and press ENTER to view drinks? 5", std::nullopt},
      {"", std::nullopt},
      {std::string(80, ' '), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entry_number(c.row), c.number) << '"' << c.row << '"';
  }
}

TEST(Pointer, OnlyAPressOfThePrimaryButtonChooses) {
  struct Case {
    PointerEvent e;
    bool chooses;
  };
  using B = PointerButton;
  const Case cases[] = {
      {{B::kPrimary, true, false, 9, 5}, true},
      {{B::kPrimary, false, false, 9, 5}, false},  // the release
      {{B::kPrimary, true, true, 9, 5}, false},    // a drag
      {{B::kMiddle, true, false, 9, 5}, false},
      {{B::kSecondary, true, false, 9, 5}, false},
      {{B::kWheelUp, true, false, 9, 5}, false},
      {{B::kWheelDown, true, false, 9, 5}, false},
      {{B::kOther, true, false, 9, 5}, false},
      {{B::kUnknown, false, false, 9, 5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooses(c.e), c.chooses) << static_cast<int>(c.e.button) << " " << c.e.press;
  }
}

}  // namespace
}  // namespace console::core
