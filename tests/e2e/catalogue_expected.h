// The three catalogues as their screens are laid out, written for the tests on
// their own so that a slip in a program's table shows up as a failing screen.
#pragma once

#include <string>
#include <vector>

#include "tests/support/expected_screen.h"

namespace e2e {

// Gives the end-to-end tests the text and position of each list row, and the name and lines of
// each drink card. A test starts the named program, compares the screen with the list and its
// prompt, types a drink's number and compares the card with the matching entry of drinks. Card
// rows are not stored here, since they follow from the body. Text is compared exactly, so spacing
// and spelling count, and a change to a program's wording has to be made here too.
struct ExpectedDrink {
  std::string name;
  std::vector<std::string> body;  // "" is an empty line of the card
};

// The list rows and the drinks state the same entries twice, and nothing here ties them together,
// so keep them in step. If the last drink were dropped from drinks alone, the tests would take its
// number for one past the end and expect the first card instead.
struct ExpectedCategory {
  std::string program;  // file name in the program folder
  // Every non-empty line of the list screen, prompt row excepted.
  std::vector<testsupport::Placement> list;
  // Counted from 1, like the rows in list. When an answer is refused, the tests add the rows that
  // follow to this one: for D6, 15 plus an empty row, "Redo from start" and a new prompt puts the
  // prompt on row 18.
  int prompt_row;
  // The order is the numbering: entry n of the list is drinks[n - 1]. The first drink also stands
  // for numbers that match nothing, such as 0 or 98, and the second is the one picked after a
  // refused line, so at least two are needed.
  std::vector<ExpectedDrink> drinks;
};

// The prompt is already on row 24, the last row of the scrolling text, so a refused answer moves
// the list up: three more rows would reach 27, hence three rows leave at the top and the prompt
// stays on 24. OLD FASHIONED shows how a card is laid out: its eight body lines, the empty one
// included, fill rows 8 to 15, and the key prompt follows on row 18 after two empty rows.
inline const ExpectedCategory kMartinis{
    "D5.EXE",
    {
        {1, 26, "MARTINIS and MANHATTANS"},
        {2, 26, "......................."},
        {4, 10, "(Cocktail Glass for straight up.Rocks Glass w/ice for on the rocks)"},
        {6, 1, " 1) MARTINI"},
        {7, 1, " 2) DRY MARTINI"},
        {8, 1, " 3) EXTRA DRY MARTINI"},
        {9, 1, " 4) VODKA MARTINI"},
        {10, 1, " 5) ROBROY"},
        {11, 1, " 6) DRY ROBROY"},
        {12, 1, " 7) PERFECT ROBROY"},
        {13, 1, " 8) MANHATTEN"},
        {14, 1, " 9) DRY MANHATTEN"},
        {15, 1, "10) PERFECT MANHATTEN"},
        {16, 1, "11) BOURBON MANHATTEN"},
        {17, 1, "12) DRY BOURBON MANHATTEN"},
        {18, 1, "13) PERFECT BOURBON MANHATTEN"},
        {19, 1, "14) SOUTHERN COMFORT MANHATTEN"},
        {20, 1, "15) GIBSON"},
        {21, 1, "16) OLD FASHIONED"},
        {22, 1, "99) Return To Main Menu"},
    },
    24,
    {
        {"MARTINI", {"1/2 oz.Dry Vermouth", "2 oz.Gin", "Stir", "Garnish with Olive or Twist"}},
        {"DRY MARTINI",
         {"1/4 oz.Dry Vermouth", "2 1/4 oz.Gin", "Stir", "Garnish with Olive or Twist"}},
        {"EXTRA DRY MARTINI",
         {"Few Drops of Dry Vermouth", "2 1/2 oz.Gin", "Stir", "Garnish with Olive or Twist"}},
        {"VODKA MARTINI",
         {"1/2 oz.Dry Vermouth", "2 oz.Vodka", "Stir", "Garnish with Olive or Twist"}},
        {"ROBROY",
         {"1/2 oz.Sweet Vermouth", "2 oz.Scotch", "Stir", "Garnish with Cherry or Twist"}},
        {"DRY ROBROY",
         {"1/2 oz.Dry Vermouth", "2 oz. Scotch", "Stir", "Garnish with Twist or Cherry"}},
        {"PERFECT ROBROY",
         {"1/4 oz.Dry Vermouth", "1/4 oz.Sweet Vermouth", "2 oz.Scotch", "Stir",
          "Garnish with Lemon Twist"}},
        {"MANHATTEN",
         {"1/2 oz.Sweet Vermouth", "2 oz.Whiskey", "Stir", "Garnish with Cherry or Twist"}},
        {"DRY MANHATTEN",
         {"1/2 oz.Dry Vermouth", "2 oz.Whiskey", "Stir", "Garnish with Twist or Cherry"}},
        {"PERFECT MANHATTEN",
         {"1/4 oz.Dry Vermouth", "1/4 oz.Sweet Vermouth", "2 oz.Whiskey", "Stir",
          "Garnish with Twist or Cherry"}},
        {"BOURBON MANHATTEN",
         {"1/2 oz.Sweet Vermouth", "2 oz.Bourbon", "Stir", "Garnish with Cherry or Twist"}},
        {"DRY BOURBON MANHATTEN",
         {"1/2 oz.Dry Vermouth", "2 oz.Bourbon", "Stir", "Garnish with Twist or Cherry"}},
        {"PERFECT BOURBON MANHATTEN",
         {"1/4 oz.Dry Vermouth", "1/4 oz.Sweet Vermouth", "2 oz.Bourbon", "Stir",
          "Garnish with Twist or Cherry"}},
        {"SOUTHERN COMFORT MANHATTEN",
         {"1/2 oz.Dry Vermouth", "2 oz.Southern Comfort", "Stir", "Garnish with Twist or Cherry"}},
        {"GIBSON",
         {"1/2 oz.Dry Vermouth", "2 oz.Gin", "Stir", "Garnish with 3 or 4 Cocktail Onions"}},
        {"OLD FASHIONED",
         {"Muddle in Chilled Rocks Glass", "1 Slice Orange", "1 Cherry", "1/2 Sugar Cube",
          "Dash of Bitters", "", "Stir in 2 1/2 oz.Bourbon or Whiskey",
          "Add Ice and Splash of Soda Water"}},
    },
};

// The list has no glass line, so its entries start on row 5, two empty rows below the dots. Each
// card instead opens with its own glass and an empty line, both of which count as body rows:
// CHAMPAGNE COCKTAIL has six, on rows 8 to 13, which puts its key prompt on row 16.
inline const ExpectedCategory kChampagne{
    "D6.EXE",
    {
        {1, 27, "CHAMPAGNE and WINE DAZIDO"},
        {2, 27, "........................."},
        {5, 1, " 1) CHAMPAGNE COCKTAIL"},
        {6, 1, " 2) CHAMPAGNE ROYALE"},
        {7, 1, " 3) KIR"},
        {8, 1, " 4) MIMOSA"},
        {9, 1, " 5) POINSETTA"},
        {10, 1, " 6) SPRITZER"},
        {11, 1, " 7) WINE COOLER"},
        {12, 1, "99) Return To Main Menu"},
    },
    15,
    {
        {"CHAMPAGNE COCKTAIL",
         {"(Champagne Glass)", "", "2 Dashes Bitters", "1 Teaspoon Sugar", "Fill with Champagne",
          "Garnish with Lemon Twist"}},
        {"CHAMPAGNE ROYALE",
         {"(Champagne Glass)", "", "Splash of Chambord", "Fill with Champagne"}},
        {"KIR",
         {"(Goblet)", "", "Almost Fill with White Wine", "1/2 oz.Cream De Cassis",
          "Garnish with Lemon Twist"}},
        {"MIMOSA",
         {"(Champagne Glass)", "", "Almost 1/2 Fill with Champagne",
          "Almost 1/2 Fill with Orange Juice", "Top with 1/2 oz.Triple Sec",
          "Garnish with Orange Slice"}},
        {"POINSETTA",
         {"(Champagne Glass)", "", "1/2 Fill with Cranberry Juice", "1/2 Fill with Champagne"}},
        {"SPRITZER",
         {"(Goblet w/ice)", "", "1/2 Fill with Soda Water", "1/2 Fill with White Wine",
          "Garnish with Lemon Twist"}},
        {"WINE COOLER",
         {"(Goblet w/ice)", "", "1/2 Fill with Ginger Ale", "1/2 Fill with Red Wine"}},
    },
};

// One glass line on row 4 serves all the cards, so their bodies begin with the recipe. Two empty
// rows follow it, where D5 has one, and two more separate the return entry on row 15 from the
// prompt on 18. A refused answer here ends with the prompt on row 21, or 22 with an extra message,
// so nothing scrolls.
inline const ExpectedCategory kCoffee{
    "D7.EXE",
    {
        {1, 34, "COFFEE DAZIDO"},
        {2, 34, "............."},
        {4, 31, "(Heavy Goblet Glass)"},
        {7, 1, " 1) BAVARIAN MINT COFFEE"},
        {8, 1, " 2) CAFE ALPINE"},
        {9, 1, " 3) DUTCH CHOCOLATE TREAT"},
        {10, 1, " 4) FLORETINE COFFEE"},
        {11, 1, " 5) IRISH COFFEE"},
        {12, 1, " 6) ITALIAN COFFEE"},
        {13, 1, " 7) JAMAICAN COFFEE"},
        {14, 1, " 8) SPANISH COFFEE"},
        {15, 1, "99) Return To Main Menu"},
    },
    18,
    {
        {"BAVARIAN MINT COFFEE",
         {"3/4 oz.Cream De Menthe (Light)", "3/4 oz.Cream De Cacao", "Fill with Hot Coffee",
          "Top with Whipped Cream"}},
        {"CAFE ALPINE",
         {"1 oz.Peppermint Schnapps", "Fill with Hot Coffee", "Top with Whipped Cream"}},
        {"DUTCH CHOCOLATE TREAT",
         {"1 oz.Dark Cream De Cacao", "Fill with Hot Coffee", "Top with Whipped Cream",
          "Sprinkle with Shaved Chocolate Pieces"}},
        {"FLORETINE COFFEE", {"1 oz.Annisette", "Fill with Hot Coffee", "Top with Whipped Cream"}},
        {"IRISH COFFEE",
         {"1 oz.Irish Whiskey", "Fill with Hot Coffee", "Top with Whipped Cream",
          "Splash 1/2 oz.Green Cream De Menthe on whipped cream"}},
        {"ITALIAN COFFEE", {"1 1/2 oz.Amaretto", "Fill with Hot Coffee", "Top with Whipped Cream"}},
        {"JAMAICAN COFFEE",
         {"3/4 oz.Tia Maria", "3/4 oz.Myers Dark Rum", "Fill with Hot Coffee",
          "Top with Whipped Cream"}},
        {"SPANISH COFFEE",
         {"3/4 oz.Brandy", "3/4 oz.Kahlua", "Fill with Hot Coffee", "Top with Whipped Cream"}},
    },
};

}  // namespace e2e
