// An ordinary ncurses program drawing what D5 draws, built and linked as the installed
// programs are: the benchmark measures it beside them, in the same run. It draws the
// D5 list and echoes what is typed; Enter after 16 shows the OLD FASHIONED card. With
// the argument "scroll" it draws scroll_screen's dense screen instead, and scrolls it one
// row at the first key. The benchmark checks that its screens are D5's.
#include <curses.h>

#include <string>
#include <string_view>

namespace {

// D5's list, in category/d5.cpp and category/category_frame.cpp.
constexpr const char* kDrinks[] = {"MARTINI",
                                   "DRY MARTINI",
                                   "EXTRA DRY MARTINI",
                                   "VODKA MARTINI",
                                   "ROBROY",
                                   "DRY ROBROY",
                                   "PERFECT ROBROY",
                                   "MANHATTEN",
                                   "DRY MANHATTEN",
                                   "PERFECT MANHATTEN",
                                   "BOURBON MANHATTEN",
                                   "DRY BOURBON MANHATTEN",
                                   "PERFECT BOURBON MANHATTEN",
                                   "SOUTHERN COMFORT MANHATTEN",
                                   "GIBSON",
                                   "OLD FASHIONED"};
constexpr const char* kCard[] = {"Muddle in Chilled Rocks Glass",
                                 "1 Slice Orange",
                                 "1 Cherry",
                                 "1/2 Sugar Cube",
                                 "Dash of Bitters",
                                 "",
                                 "Stir in 2 1/2 oz.Bourbon or Whiskey",
                                 "Add Ice and Splash of Soda Water"};

void draw_list() {
  mvaddstr(0, 25, "MARTINIS and MANHATTANS");
  mvaddstr(1, 25, ".......................");
  mvaddstr(3, 9, "(Cocktail Glass for straight up.Rocks Glass w/ice for on the rocks)");
  int row = 5;
  for (const char* name : kDrinks) {
    mvprintw(row, 0, "%2d) %s", row - 4, name);
    ++row;
  }
  mvaddstr(row, 0, "99) Return To Main Menu");
  mvaddstr(row + 2, 0, "Make a selection and press ENTER for ingredients? ");
}

void show_card() {
  clear();
  mvaddstr(5, 24, kDrinks[15]);
  int row = 7;
  for (const char* line : kCard) mvaddstr(row++, 24, line);
  mvaddstr(row + 2, 0, "Press a key to continue...");
  move(row + 3, 0);
}

// scroll_screen's text: no row or run that can be drawn cheaply.
void draw_dense() {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int row = 0; row < 24; ++row) {
    std::string text;
    for (int i = 0; i < (row < 23 ? 80 : 79); ++i) {
      text.push_back(kAlphabet[static_cast<std::size_t>(row * 11 + i * 7) % kAlphabet.size()]);
    }
    mvaddstr(row, 0, text.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool scroll = argc > 1 && std::string_view(argv[1]) == "scroll";
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  if (scroll) {
    setscrreg(0, 23);
    scrollok(stdscr, TRUE);
    idlok(stdscr, TRUE);
    draw_dense();
    refresh();
    getch();
    addch('\n');
    refresh();
    getch();
    endwin();
    return 0;
  }
  draw_list();
  refresh();
  std::string typed;
  for (;;) {
    int key = getch();
    if (key == ERR) break;  // no more input
    if (key == '\r' || key == '\n' || key == KEY_ENTER) {
      if (typed != "16") break;
      show_card();
      refresh();
      getch();
      break;
    }
    if (key >= ' ' && key <= '~') {
      typed.push_back(static_cast<char>(key));
      addch(static_cast<chtype>(key));
      refresh();
    }
  }
  endwin();
  return 0;
}
