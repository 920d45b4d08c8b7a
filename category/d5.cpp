// D5: the "MARTINIS and MANHATTANS" category.
#include "category/category_frame.h"

namespace {
constexpr category::Catalogue kCatalogue{{"D5      ", 0x0F5A}, "MARTINIS and MANHATTANS", 26};
}  // namespace

int main(int argc, char** argv) {
  category::run_category(kCatalogue, argc, argv);
}
