// The frame every drink-category program shares; a catalogue is its data.
#pragma once

#include <string_view>

#include "console/console.h"

namespace category {

struct Catalogue {
  console::ProgramInfo program;
  std::string_view title;
  int title_column;
};

[[noreturn]] void run_category(const Catalogue& catalogue, int argc, char** argv);

}  // namespace category
