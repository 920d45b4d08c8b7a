// D6: the "CHAMPAGNE and WINE DAZIDO" category.
#include "category/category_frame.h"

namespace {
constexpr category::Catalogue kCatalogue{{"D6      ", 0x0F5A}, "CHAMPAGNE and WINE DAZIDO", 27};
}  // namespace

int main(int argc, char** argv) {
  category::run_category(kCatalogue, argc, argv);
}
