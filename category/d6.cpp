// D6: the "CHAMPAGNE and WINE DAZIDO" category and its catalogue.
#include "category/category_frame.h"

namespace {
using category::Drink;
using category::GlassLine;

// There is no glass line for the whole list, so each body begins with its own glass in
// parentheses. The lone "\n" after it makes two newlines in a row, which show_card() prints as an
// empty row.
constexpr Drink kDrinks[] = {
    {"CHAMPAGNE COCKTAIL",
     "(Champagne Glass)\n"
     "\n"
     "2 Dashes Bitters\n"
     "1 Teaspoon Sugar\n"
     "Fill with Champagne\n"
     "Garnish with Lemon Twist"},
    {"CHAMPAGNE ROYALE",
     "(Champagne Glass)\n"
     "\n"
     "Splash of Chambord\n"
     "Fill with Champagne"},
    {"KIR",
     "(Goblet)\n"
     "\n"
     "Almost Fill with White Wine\n"
     "1/2 oz.Cream De Cassis\n"
     "Garnish with Lemon Twist"},
    {"MIMOSA",
     "(Champagne Glass)\n"
     "\n"
     "Almost 1/2 Fill with Champagne\n"
     "Almost 1/2 Fill with Orange Juice\n"
     "Top with 1/2 oz.Triple Sec\n"
     "Garnish with Orange Slice"},
    {"POINSETTA",
     "(Champagne Glass)\n"
     "\n"
     "1/2 Fill with Cranberry Juice\n"
     "1/2 Fill with Champagne"},
    {"SPRITZER",
     "(Goblet w/ice)\n"
     "\n"
     "1/2 Fill with Soda Water\n"
     "1/2 Fill with White Wine\n"
     "Garnish with Lemon Twist"},
    {"WINE COOLER",
     "(Goblet w/ice)\n"
     "\n"
     "1/2 Fill with Ginger Ale\n"
     "1/2 Fill with Red Wine"},
};

// The null glass makes draw_list() skip both that line and its empty lines. The list takes 14
// rows: title, dots, 2 empty, 7 drinks, return entry and 2 empty, with the prompt on row 15.
constexpr category::Catalogue kCatalogue{
    .program = {"D6      ", 0x0F5A},
    .title = "CHAMPAGNE and WINE DAZIDO",
    .title_column = 27,
    .empty_lines_after_dots = 2,
    .glass = nullptr,
    .drinks = kDrinks,
    .empty_lines_after_return = 2,
    .input_call_offset = 0x0185,
    .hand_over_call_offset = 0x0894,
};
// Both empty-line counts are 2, the most allowed; the glass checks are passed over for null.
static_assert(category::well_formed(kCatalogue));
}  // namespace

int main(int argc, char** argv) {
  category::run_category(kCatalogue, argc, argv);
}
