// The frame every drink-category program shares: list, selection, card, and the
// way back to the main menu.
#include "category/category_frame.h"

#include <string>

#include "category/selection.h"

namespace category {

namespace {
using namespace console;

constexpr std::string_view kPrompt = "Make a selection and press ENTER for ingredients";
// The 99 here is only text: choose() compares the typed number with kReturnSelection, so the two
// must change together.
constexpr std::string_view kReturnEntry = "99) Return To Main Menu";
constexpr std::string_view kPressAKey = "Press a key to continue...";
constexpr std::int16_t kCardColumn = 25;

void empty_lines(int count) {
  for (int i = 0; i < count; ++i) print_line("");
}

void print_at(int column, std::string_view text) {
  tab_to(static_cast<std::int16_t>(column));
  print_text("");
  print_line(text);
}

void draw_list(const Catalogue& c) {
  clear_screen();
  print_at(c.title_column, c.title);
  // One dot per character of the title, so "COFFEE DAZIDO" gets 13.
  print_at(c.title_column, std::string(c.title.size(), '.'));
  empty_lines(c.empty_lines_after_dots);
  if (c.glass != nullptr) {
    print_at(c.glass->column, c.glass->text);
    empty_lines(c.glass->empty_lines_after);
  }
  // n is the number the user types, so drink n sits at index n - 1, the same index choose()
  // returns for it.
  for (std::size_t n = 1; n <= c.drinks.size(); ++n) {
    print_line(list_line(n, c.drinks[n - 1].name));
  }
  print_line(kReturnEntry);
  empty_lines(c.empty_lines_after_return);
}

void show_card(const Drink& drink) {
  clear_screen();
  empty_lines(5);
  print_at(kCardColumn, drink.name);
  empty_lines(1);
  std::string_view rest = drink.body;
  for (;;) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.empty()) {
      print_line("");
    } else {
      print_at(kCardColumn, line);
    }
    // The last line has no newline after it, so end is npos. Without leaving here, npos + 1 would
    // wrap to 0, nothing would be removed and the loop would print that line forever.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  empty_lines(2);
  print_line(kPressAKey);
  wait_for_key();
}
}  // namespace

void run_category(const Catalogue& catalogue, int argc, char** argv) {
  start_up(catalogue.program, argc, argv);
  for (;;) {
    draw_list(catalogue);
    float selection = input_number(kPrompt, catalogue.input_call_offset);
    // A number such as 0 or 2.5 matches no entry and gives index 0, which exists because
    // well_formed() refuses an empty list.
    Choice choice = choose(selection, catalogue.drinks.size());
    if (choice.back_to_menu) break;
    show_card(catalogue.drinks[choice.drink]);
  }
  // Does not return, which lets run_category() be [[noreturn]].
  run_program("DAZIDO", catalogue.hand_over_call_offset);
}

}  // namespace category
