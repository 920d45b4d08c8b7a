// The drink-category programs D5, D6 and D7: their lists, every card, what a
// number picks, and the way back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/program_screens.h"

namespace {

using e2e::ExpectedCategory;
using e2e::ProgramFolder;
using testsupport::expected_screen;
using testsupport::PtySession;

// A category as a test parameter, printed by its program's name.
struct Param {
  const ExpectedCategory* category;
};
[[maybe_unused]] void PrintTo(const Param& p, std::ostream* os) {
  *os << p.category->program;
}
const Param kCategories[] = {{&e2e::kMartinis}, {&e2e::kChampagne}, {&e2e::kCoffee}};

// The three cards the layouts spell out row by row.
TEST(Cards, LaidOutRowByRow) {
  struct Case {
    std::string program;
    std::string typed;
    std::vector<testsupport::Placement> card;
  };
  const Case cases[] = {
      {"D5.EXE",
       "16",
       {
           {6, 25, "OLD FASHIONED"},
           {8, 25, "Muddle in Chilled Rocks Glass"},
           {9, 25, "1 Slice Orange"},
           {10, 25, "1 Cherry"},
           {11, 25, "1/2 Sugar Cube"},
           {12, 25, "Dash of Bitters"},
           {14, 25, "Stir in 2 1/2 oz.Bourbon or Whiskey"},
           {15, 25, "Add Ice and Splash of Soda Water"},
           {18, 1, "Press a key to continue..."},
       }},
      {"D6.EXE",
       "1",
       {
           {6, 25, "CHAMPAGNE COCKTAIL"},
           {8, 25, "(Champagne Glass)"},
           {10, 25, "2 Dashes Bitters"},
           {11, 25, "1 Teaspoon Sugar"},
           {12, 25, "Fill with Champagne"},
           {13, 25, "Garnish with Lemon Twist"},
           {16, 1, "Press a key to continue..."},
       }},
      {"D7.EXE",
       "5",
       {
           {6, 25, "IRISH COFFEE"},
           {8, 25, "1 oz.Irish Whiskey"},
           {9, 25, "Fill with Hot Coffee"},
           {10, 25, "Top with Whipped Cream"},
           {11, 25, "Splash 1/2 oz.Green Cream De Menthe on whipped cream"},
           {14, 1, "Press a key to continue..."},
       }},
  };
  for (const Case& c : cases) {
    ProgramFolder dir;
    PtySession s(dir.start(c.program));
    ASSERT_TRUE(s.wait_for_text(e2e::kListPrompt)) << c.program;
    s.send(c.typed + "\r");
    ASSERT_TRUE(e2e::shows(s, expected_screen(c.card))) << c.program;
    EXPECT_FALSE(s.cursor().visible) << c.program;
  }
}

class Category : public ::testing::TestWithParam<Param> {};

INSTANTIATE_TEST_SUITE_P(Programs, Category, ::testing::ValuesIn(kCategories), [](const auto& p) {
  const std::string& n = p.param.category->program;
  return n.substr(0, n.find('.'));
});

// Every drink's card, and after each the list drawn again exactly as at the start.
TEST_P(Category, EveryCardAndTheListAgain) {
  const ExpectedCategory& c = *GetParam().category;
  ProgramFolder dir;
  PtySession s(dir.start(c.program));
  ASSERT_TRUE(e2e::shows_list(s, c));
  const char* keys[] = {"x", " ", "\r", "\x1b[A", "\x1bOP", "\x03"};  // Up, F1, Ctrl+C
  for (std::size_t n = 1; n <= c.drinks.size(); ++n) {
    s.send(std::to_string(n) + "\r");
    ASSERT_TRUE(e2e::shows_card(s, c.drinks[n - 1])) << n;
    EXPECT_FALSE(s.cursor().visible);
    s.send(keys[n % std::size(keys)]);
    ASSERT_TRUE(e2e::shows_list(s, c)) << "after card " << n;
  }
}

// A number that names no drink and is not 99 shows the first drink's card.
TEST_P(Category, NumbersThatMatchNothingShowTheFirstCard) {
  const ExpectedCategory& c = *GetParam().category;
  ProgramFolder dir;
  PtySession s(dir.start(c.program));
  ASSERT_TRUE(e2e::shows_list(s, c));
  const std::string past_the_end = std::to_string(c.drinks.size() + 1);
  for (std::string typed :
       {std::string("0"), std::string("-1"), std::string("2.5"), past_the_end, std::string("98"),
        std::string("100"), std::string(""), std::string("1.0"), std::string("1.0000001"),
        std::string("-99"), std::string("99.5"), std::string("1E-50")}) {
    s.send(typed + "\r");
    ASSERT_TRUE(e2e::shows_card(s, c.drinks[0])) << typed;
    s.send("k");
    ASSERT_TRUE(e2e::shows_list(s, c)) << typed;
  }
}

// 99, however it is written, hands over to the main menu.
TEST_P(Category, NinetyNineGoesBackToTheMainMenu) {
  const ExpectedCategory& c = *GetParam().category;
  const std::string entry = c.program.substr(1, 1);  // D5.EXE is entry 5
  ProgramFolder dir;
  PtySession s(dir.start(c.program));
  for (const char* typed : {"99", "99.0", "9 9", "9.9E1", "  99  ", "&H63", "99!", "99%"}) {
    ASSERT_TRUE(e2e::shows_list(s, c)) << typed;
    s.send(std::string(typed) + "\r");
    ASSERT_TRUE(e2e::shows_menu(s)) << typed;
    s.send(entry + "\r");
  }
  ASSERT_TRUE(e2e::shows_list(s, c));
}

// Lines that hold no number are typed again, with the message the number rules give.
TEST_P(Category, LinesWithoutANumberAreTypedAgain) {
  const ExpectedCategory& c = *GetParam().category;
  struct Case {
    std::string typed;
    std::string message;  // empty: "Redo from start" alone
  };
  const Case cases[] = {
      {"abc", ""},
      {"1,2", ""},
      {"1 x", ""},
      {"\"1\"", ""},
      {"1E39", "Overflow"},
      {"1D400", "Overflow"},
      {"1.5%", "Type mismatch"},
      {"70000%", "Type mismatch"},
  };
  for (const Case& k : cases) {
    ProgramFolder dir;
    PtySession s(dir.start(c.program));
    ASSERT_TRUE(e2e::shows_list(s, c));
    s.send(k.typed);
    ASSERT_TRUE(e2e::shows_list(s, c, k.typed));
    const std::size_t before_enter = s.output_size();
    s.send("\r");
    // The list scrolls as far as the rows below the prompt need.
    std::vector<std::string> typed_screen = list_screen(c, k.typed);
    std::vector<std::string> tail = {std::string(80, ' ')};
    if (!k.message.empty()) tail.push_back(k.message);
    tail.push_back("Redo from start");
    tail.push_back(e2e::kListPrompt);
    for (std::string& row : tail) row.resize(80, ' ');
    std::vector<std::string> want(typed_screen.begin(), typed_screen.begin() + c.prompt_row);
    want.insert(want.end(), tail.begin(), tail.end());
    while (want.size() > 24) want.erase(want.begin());
    want.resize(25, std::string(80, ' '));
    int prompt_row = static_cast<int>(c.prompt_row + tail.size());
    if (prompt_row > 24) prompt_row = 24;
    ASSERT_TRUE(e2e::shows(s, want, prompt_row, 51)) << k.typed;
    // Line ends, the answer and the prompt are plain text, scrolling included: they go out
    // as a terminal echoes, with the cursor shown all along.
    EXPECT_EQ(s.output().find('\x1b', before_enter), std::string::npos)
        << k.typed << ": the cursor was hidden and shown again around the answer";
    // The next line is taken as usual.
    s.send("2\r");
    ASSERT_TRUE(e2e::shows_card(s, c.drinks[1])) << k.typed;
  }
}

// The key that closes a card is dropped; keys typed after it wait for the next entry.
TEST(CategoryProgram, KeysTypedAheadReachTheNextEntry) {
  ProgramFolder dir;
  PtySession s(dir.start("D5.EXE"));
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
  s.send("1\rx12\r");
  ASSERT_TRUE(e2e::shows_card(s, e2e::kMartinis.drinks[11]));
}

// A category started on its own, with no main menu beside it, ends on 99 with
// the report of a missing program.
TEST(CategoryProgram, NinetyNineWithoutTheMainMenu) {
  struct Case {
    std::string program;
    std::string report;
  };
  const Case cases[] = {
      {"D5.EXE", "File not found in module D5       at address 0F5A:12E1"},
      {"D6.EXE", "File not found in module D6       at address 0F5A:0894"},
      {"D7.EXE", "File not found in module D7       at address 0F5A:0957"},
  };
  for (const Case& k : cases) {
    e2e::ScratchDir dir;
    dir.link_program(k.program);
    testsupport::SessionOptions o;
    o.argv = {dir.file(k.program)};
    o.cwd = dir.str();
    PtySession s(o);
    ASSERT_TRUE(s.wait_for_text(e2e::kListPrompt)) << k.program;
    s.send("99\r");
    ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey)) << k.program;
    std::vector<std::string> rows = s.rows();
    auto hit =
        std::find(rows.begin(), rows.end(), std::string(e2e::kHitAnyKey) + std::string(49, ' '));
    ASSERT_NE(hit, rows.end()) << s.screen().text();
    std::string report = k.report;
    report.resize(80, ' ');
    EXPECT_EQ(*(hit - 2), report) << s.screen().text();
    EXPECT_EQ(e2e::press_until_exit(s, "x"), 0);
    e2e::expect_terminal_put_back(s);
  }
}

}  // namespace

namespace {

// Random lines, each followed by one more key: whatever was typed, the program stays in
// its list and cards, and still goes back and ends as usual. Once from an alphabet of
// number parts and editing keys, once from bytes of every value (Ctrl+C aside, which
// stops the program as it should) that also make broken escape sequences.
TEST(CategoryProgram, RandomLinesNeverBreakIt) {
  std::string number_parts = "0123456789 .,+-eEdD&HhOo%!#\"abcxyz\t\x02\x05\x06\x08\x1b";
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b == 3 ? 'c' : b);
  struct Case {
    const char* name;
    const std::string& alphabet;
    unsigned seed;
    int lines;
    int longest;
  };
  const Case cases[] = {{"number parts", number_parts, 20261213, 150, 12},
                        {"every byte", every_byte, 1213, 100, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder dir;
    PtySession s(dir.start("D5.EXE"));
    ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<std::size_t> pick(0, c.alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, c.longest);
    std::string typed;
    for (int line = 0; line < c.lines; ++line) {
      for (int n = length(random); n > 0; --n) typed += c.alphabet[pick(random)];
      typed += "\r";
      typed += c.alphabet[pick(random)];  // closes a card, or starts the next line
    }
    s.send(typed);
    // Esc settles a sequence begun, Ctrl+U closes a card or erases a line; then 99 leaves
    // for the menu.
    s.send(
        "\x1b\x15"
        "99\r");
    ASSERT_TRUE(e2e::shows_menu(s)) << s.screen().text();
    s.send("8\r");
    ASSERT_EQ(s.wait_exit(), 0);
    e2e::expect_terminal_put_back(s);
  }
}

// The text area scrolls inside a scroll region while a program runs; every way out gives
// the whole terminal back, so a line feed on the last row afterwards scrolls everything.
TEST(CategoryProgram, ScrollRegionIsGivenBackOnEveryWayOut) {
  struct Case {
    const char* name;
    bool with_dazido;
    std::function<void(PtySession&)> end;
  };
  const Case cases[] = {
      {"through the menu and D8", true,
       [](PtySession& s) {
         s.send("99\r");
         ASSERT_TRUE(e2e::shows_menu(s));
         s.send("8\r");
       }},
      {"report and pause", false,
       [](PtySession& s) {
         s.send("99\r");
         ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey));
         e2e::press_until_exit(s, "k");  // keys typed before the pause are dropped
       }},
      {"SIGTERM at the prompt", true, [](PtySession& s) { s.signal(SIGTERM); }},
      {"SIGHUP at the prompt", true, [](PtySession& s) { s.signal(SIGHUP); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder dir;
    if (!c.with_dazido) std::filesystem::remove(dir.file("DAZIDO.EXE"));
    PtySession s(dir.start("D5.EXE"));
    ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
    s.send("abc\r");  // refused: the text area scrolls
    ASSERT_TRUE(s.wait_for_text("Redo from start"));
    c.end(s);
    ASSERT_TRUE(s.wait_exit().has_value());
    e2e::expect_terminal_put_back(s);
    e2e::expect_whole_terminal_scrolls(s);
  }
}

}  // namespace
