// The frame every drink-category program shares: list, selection, card, and the
// way back to the main menu.
#pragma once

#include "category/catalogue.h"

namespace category {

[[noreturn]] void run_category(const Catalogue& catalogue, int argc, char** argv);

}  // namespace category
