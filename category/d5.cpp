// D5: the "MARTINIS and MANHATTANS" category and its catalogue.
#include "category/category_frame.h"

namespace {
using category::Drink;
using category::GlassLine;

// Starts at column 10 and is 67 characters long, so it fits on one row of 80. well_formed() checks
// its characters and its empty lines but not its width.
constexpr GlassLine kGlass{
    10, "(Cocktail Glass for straight up.Rocks Glass w/ice for on the rocks)", 1};

// The order sets the numbers: MARTINI is 1 and OLD FASHIONED is 16, and a drink put in between
// renumbers those after it. Adjacent literals join into one body, so each line but the last needs
// its own '\n'; the lone "\n" in OLD FASHIONED gives an empty row.
constexpr Drink kDrinks[] = {
    {"MARTINI",
     "1/2 oz.Dry Vermouth\n"
     "2 oz.Gin\n"
     "Stir\n"
     "Garnish with Olive or Twist"},
    {"DRY MARTINI",
     "1/4 oz.Dry Vermouth\n"
     "2 1/4 oz.Gin\n"
     "Stir\n"
     "Garnish with Olive or Twist"},
    {"EXTRA DRY MARTINI",
     "Few Drops of Dry Vermouth\n"
     "2 1/2 oz.Gin\n"
     "Stir\n"
     "Garnish with Olive or Twist"},
    {"VODKA MARTINI",
     "1/2 oz.Dry Vermouth\n"
     "2 oz.Vodka\n"
     "Stir\n"
     "Garnish with Olive or Twist"},
    {"ROBROY",
     "1/2 oz.Sweet Vermouth\n"
     "2 oz.Scotch\n"
     "Stir\n"
     "Garnish with Cherry or Twist"},
    {"DRY ROBROY",
     "1/2 oz.Dry Vermouth\n"
     "2 oz. Scotch\n"
     "Stir\n"
     "Garnish with Twist or Cherry"},
    {"PERFECT ROBROY",
     "1/4 oz.Dry Vermouth\n"
     "1/4 oz.Sweet Vermouth\n"
     "2 oz.Scotch\n"
     "Stir\n"
     "Garnish with Lemon Twist"},
    {"MANHATTEN",
     "1/2 oz.Sweet Vermouth\n"
     "2 oz.Whiskey\n"
     "Stir\n"
     "Garnish with Cherry or Twist"},
    {"DRY MANHATTEN",
     "1/2 oz.Dry Vermouth\n"
     "2 oz.Whiskey\n"
     "Stir\n"
     "Garnish with Twist or Cherry"},
    {"PERFECT MANHATTEN",
     "1/4 oz.Dry Vermouth\n"
     "1/4 oz.Sweet Vermouth\n"
     "2 oz.Whiskey\n"
     "Stir\n"
     "Garnish with Twist or Cherry"},
    {"BOURBON MANHATTEN",
     "1/2 oz.Sweet Vermouth\n"
     "2 oz.Bourbon\n"
     "Stir\n"
     "Garnish with Cherry or Twist"},
    {"DRY BOURBON MANHATTEN",
     "1/2 oz.Dry Vermouth\n"
     "2 oz.Bourbon\n"
     "Stir\n"
     "Garnish with Twist or Cherry"},
    {"PERFECT BOURBON MANHATTEN",
     "1/4 oz.Dry Vermouth\n"
     "1/4 oz.Sweet Vermouth\n"
     "2 oz.Bourbon\n"
     "Stir\n"
     "Garnish with Twist or Cherry"},
    {"SOUTHERN COMFORT MANHATTEN",
     "1/2 oz.Dry Vermouth\n"
     "2 oz.Southern Comfort\n"
     "Stir\n"
     "Garnish with Twist or Cherry"},
    {"GIBSON",
     "1/2 oz.Dry Vermouth\n"
     "2 oz.Gin\n"
     "Stir\n"
     "Garnish with 3 or 4 Cocktail Onions"},
    {"OLD FASHIONED",
     "Muddle in Chilled Rocks Glass\n"
     "1 Slice Orange\n"
     "1 Cherry\n"
     "1/2 Sugar Cube\n"
     "Dash of Bitters\n"
     "\n"
     "Stir in 2 1/2 oz.Bourbon or Whiskey\n"
     "Add Ice and Splash of Soda Water"},
};

// The list takes 23 rows: title, dots, 1 empty, glass line, 1 empty, 16 drinks, return entry and 1
// empty. The prompt then lands on row 24, the last before the text area scrolls, so one more drink
// or empty line would push the title off the screen.
constexpr category::Catalogue kCatalogue{
    .program = {"D5      ", 0x0F5A},
    .title = "MARTINIS and MANHATTANS",
    .title_column = 26,
    .empty_lines_after_dots = 1,
    .glass = &kGlass,
    .drinks = kDrinks,
    .empty_lines_after_return = 1,
    .input_call_offset = 0x0203,
    .hand_over_call_offset = 0x12E1,
};
// Stops the build on a bad entry, such as a body that ends in '\n' or a 99th drink, whose number
// would collide with the return entry.
static_assert(category::well_formed(kCatalogue));
}  // namespace

// Needs no return value, since run_category() leaves only by the hand-over to DAZIDO.
int main(int argc, char** argv) {
  category::run_category(kCatalogue, argc, argv);
}
