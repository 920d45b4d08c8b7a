// A folder holding the programs, and waiting for a screen of theirs in the terminal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/catalogue_expected.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/screen_layouts.h"
#include "tests/support/proc_reader.h"
#include "tests/support/pty_session.h"

namespace e2e {

// The bytes a screen's lines make on a redirected standard output, rows 1 to
// `last_row`: the column reached with blanks, every row ended by CR LF.
inline std::string screen_bytes(const std::vector<testsupport::Placement>& p, int last_row) {
  std::string bytes;
  for (int row = 1; row <= last_row; ++row) {
    for (const auto& at : p) {
      if (at.row == row) bytes += std::string(at.col - 1, ' ') + at.text;
    }
    bytes += "\r\n";
  }
  return bytes;
}

// A folder holding the programs, as an installation would.
class ProgramFolder : public ScratchDir {
 public:
  explicit ProgramFolder(bool with_d8 = true) {
    for (const char* exe : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE"}) link_program(exe);
    if (with_d8) link_program("D8.EXE");
  }
  testsupport::SessionOptions start(const std::string& exe) const {
    testsupport::SessionOptions o;
    o.argv = {file(exe)};
    o.cwd = str();
    return o;
  }
};

// How long a screen is waited for: a failure guard only. Programs that start slowly (the
// Windows programs under wine, whose first start of a program can take seconds on a busy
// machine) set it longer.
inline int& screen_wait_ms() {
  static int ms = 5000;
  return ms;
}

// Waits until the terminal shows `want`; with a row given, also the cursor mark
// visible there, as at a prompt.
inline ::testing::AssertionResult shows(testsupport::PtySession& s,
                                        const std::vector<std::string>& want, int cursor_row = 0,
                                        int cursor_col = 0) {
  auto matches = [&](const testsupport::VtermScreen& v) {
    if (v.rows() != want) return false;
    if (cursor_row == 0) return true;
    auto c = v.cursor();
    return c.visible && c.row == cursor_row && c.col == cursor_col;
  };
  if (s.wait_for(matches, screen_wait_ms())) return ::testing::AssertionSuccess();
  auto c = s.cursor();
  std::string want_text;
  for (const auto& row : want) want_text += row + "\n";
  return ::testing::AssertionFailure() << "the terminal shows\n"
                                       << s.screen().text() << "\ncursor " << c.row << "," << c.col
                                       << (c.visible ? " visible" : " hidden") << "\nexpected\n"
                                       << want_text << "cursor " << cursor_row << "," << cursor_col;
}

inline ::testing::AssertionResult shows_menu(testsupport::PtySession& s,
                                             const std::string& typed = "") {
  return shows(s, menu_screen(typed), kMenuPromptRow,
               static_cast<int>(std::string(kMenuPrompt).size() + typed.size()) + 1);
}
inline ::testing::AssertionResult shows_list(testsupport::PtySession& s, const ExpectedCategory& c,
                                             const std::string& typed = "") {
  return shows(s, list_screen(c, typed), c.prompt_row,
               static_cast<int>(std::string(kListPrompt).size() + typed.size()) + 1);
}
inline ::testing::AssertionResult shows_card(testsupport::PtySession& s, const ExpectedDrink& d) {
  return shows(s, card_screen(d));
}

// Once the program waits for input, does `act` (sends keys, a signal) and waits until the
// program has been woken and waits again: whatever it made of it is on the screen then.
inline bool waits_again_after(testsupport::PtySession& s, const std::function<void()>& act) {
  const pid_t pid = s.pid();
  if (!eventually([&] { return testsupport::sleeps_waiting_for_input(pid); })) return false;
  const std::optional<long long> before = testsupport::voluntary_switches(pid);
  if (!before) return false;
  act();
  const bool again = eventually([&] {
    const std::optional<long long> now = testsupport::voluntary_switches(pid);
    return now && *now > *before && s.unread_input() == 0 &&
           testsupport::sleeps_waiting_for_input(pid);
  });
  s.pump();
  return again;
}

// D8 leaves the screen cleared with the cursor on row 3, and the terminal as found.
inline void expect_chain_ended(testsupport::PtySession& s) {
  EXPECT_EQ(s.rows(), testsupport::expected_screen({}));
  EXPECT_EQ(s.cursor().row, 3);
  EXPECT_EQ(s.cursor().col, 1);
  expect_terminal_put_back(s);
}

// From the menu, each category in turn: its list, a drink's card, a key back to the list,
// and 99 back to the menu.
inline void visit_every_category(testsupport::PtySession& s) {
  struct Step {
    const char* entry;
    const ExpectedCategory& category;
    int drink;
  };
  const Step steps[] = {{"5", kMartinis, 16}, {"6", kChampagne, 1}, {"7", kCoffee, 5}};
  for (const Step& step : steps) {
    s.send(std::string(step.entry) + "\r");
    ASSERT_TRUE(shows_list(s, step.category)) << step.entry;
    s.send(std::to_string(step.drink) + "\r");
    ASSERT_TRUE(shows_card(s, step.category.drinks[step.drink - 1])) << step.entry;
    s.send("q");
    ASSERT_TRUE(shows_list(s, step.category)) << step.entry;
    s.send("99\r");
    ASSERT_TRUE(shows_menu(s)) << step.entry;
  }
}

// What a redirected visit writes: menu, 5, the first card, a key, 99, menu, 8.
inline std::string visit_transcript() {
  const std::string menu = screen_bytes(menu_placements(), kMenuPromptRow - 1) + kMenuPrompt;
  const ExpectedCategory& c = kMartinis;
  const std::string list = screen_bytes(c.list, c.prompt_row - 1) + kListPrompt;
  const auto card = card_placements(c.drinks[0]);
  const int key_prompt_row = card.back().row;
  return menu + "5\r\n"                        // the selection and its line end
         + "\r\n"                              // one empty line after the clear
         + "\r\n"                              // the hand-over's line end
         + list + "1\r\n"                      // D5 and a drink
         + screen_bytes(card, key_prompt_row)  // its card; the key is not shown
         + list + "99\r\n"                     // the list again, and back
         + "\r\n"                              // the hand-over's line end
         + menu + "8\r\n" + "\r\n" + "\r\n";   // the menu, and D8
}

}  // namespace e2e
