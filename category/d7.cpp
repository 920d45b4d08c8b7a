// D7: the "COFFEE DAZIDO" category.
#include "category/category_frame.h"

namespace {
constexpr category::Catalogue kCatalogue{{"D7      ", 0x0F5A}, "COFFEE DAZIDO", 34};
}  // namespace

int main(int argc, char** argv) {
  category::run_category(kCatalogue, argc, argv);
}
