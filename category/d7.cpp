// D7: the "COFFEE DAZIDO" category and its catalogue.
#include "category/category_frame.h"

namespace {
using category::Drink;
using category::GlassLine;

// Applies to the whole list, so the card bodies below name no glass. Its 2 empty lines separate it
// from the first drink.
constexpr GlassLine kGlass{31, "(Heavy Goblet Glass)", 2};

// Card lines are printed from column 25 and nothing checks their width. The longest, under IRISH
// COFFEE, has 52 characters and still fits in 80 columns.
constexpr Drink kDrinks[] = {
    {"BAVARIAN MINT COFFEE",
     "3/4 oz.Cream De Menthe (Light)\n"
     "3/4 oz.Cream De Cacao\n"
     "Fill with Hot Coffee\n"
     "Top with Whipped Cream"},
    {"CAFE ALPINE",
     "1 oz.Peppermint Schnapps\n"
     "Fill with Hot Coffee\n"
     "Top with Whipped Cream"},
    {"DUTCH CHOCOLATE TREAT",
     "1 oz.Dark Cream De Cacao\n"
     "Fill with Hot Coffee\n"
     "Top with Whipped Cream\n"
     "Sprinkle with Shaved Chocolate Pieces"},
    {"FLORETINE COFFEE",
     "1 oz.Annisette\n"
     "Fill with Hot Coffee\n"
     "Top with Whipped Cream"},
    {"IRISH COFFEE",
     "1 oz.Irish Whiskey\n"
     "Fill with Hot Coffee\n"
     "Top with Whipped Cream\n"
     "Splash 1/2 oz.Green Cream De Menthe on whipped cream"},
    {"ITALIAN COFFEE",
     "1 1/2 oz.Amaretto\n"
     "Fill with Hot Coffee\n"
     "Top with Whipped Cream"},
    {"JAMAICAN COFFEE",
     "3/4 oz.Tia Maria\n"
     "3/4 oz.Myers Dark Rum\n"
     "Fill with Hot Coffee\n"
     "Top with Whipped Cream"},
    {"SPANISH COFFEE",
     "3/4 oz.Brandy\n"
     "3/4 oz.Kahlua\n"
     "Fill with Hot Coffee\n"
     "Top with Whipped Cream"},
};

// The drinks span takes its length, 8, from the array, so a new entry needs no count changed here.
// The list takes 17 rows and the prompt comes on row 18.
constexpr category::Catalogue kCatalogue{
    .program = {"D7      ", 0x0F5A},
    .title = "COFFEE DAZIDO",
    .title_column = 34,
    .empty_lines_after_dots = 1,
    .glass = &kGlass,
    .drinks = kDrinks,
    .empty_lines_after_return = 2,
    .input_call_offset = 0x01B4,
    .hand_over_call_offset = 0x0957,
};
// Follows the glass pointer as well: 3 empty lines in kGlass would stop the build.
static_assert(category::well_formed(kCatalogue));
}  // namespace

int main(int argc, char** argv) {
  category::run_category(kCatalogue, argc, argv);
}
