// The category frame: the list screen of one catalogue.
#include "category/category_frame.h"

#include <string>

namespace category {

void run_category(const Catalogue& catalogue, int argc, char** argv) {
  using namespace console;
  start_up(catalogue.program, argc, argv);
  clear_screen();
  auto column = static_cast<std::int16_t>(catalogue.title_column);
  tab_to(column);
  print_text("");
  print_line(catalogue.title);
  tab_to(column);
  print_text("");
  print_line(std::string(catalogue.title.size(), '.'));
  end_program();
}

}  // namespace category
