// The screens of the four programs as their layouts describe them, a folder
// holding the programs, and waiting for a screen in the terminal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/catalogue_expected.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"

namespace e2e {

inline constexpr char kMenuPrompt[] = "Make a selection and press ENTER to view drinks? ";
inline constexpr char kListPrompt[] = "Make a selection and press ENTER for ingredients? ";
inline constexpr int kMenuPromptRow = 15;

inline std::vector<testsupport::Placement> menu_placements() {
  return {
      {1, 27, "ZORVENTAL-QUIMBERASKE"},         {2, 27, "....................."},
      {5, 1, "   1 . BAR EQUIPMENT"},           {6, 1, "   2 . FROZEN DAZIDO"},
      {7, 1, "   3 . POLYNESIAN DAZIDO"},       {8, 1, "   4 . NON-ALCOHOLIC DAZIDO"},
      {9, 1, "   5 . MARTINIS and MANHATTANS"}, {10, 1, "   6 . CHAMPAGNE and WINE DAZIDO"},
      {11, 1, "   7 . COFFEE DAZIDO"},          {12, 1, "   8 . Exit Program"},
  };
}

// The main menu waiting for a selection, with `typed` after the prompt.
inline std::vector<std::string> menu_screen(const std::string& typed = "") {
  auto p = menu_placements();
  p.push_back({kMenuPromptRow, 1, kMenuPrompt + typed});
  return testsupport::expected_screen(p);
}

inline std::vector<std::string> list_screen(const ExpectedCategory& c,
                                            const std::string& typed = "") {
  auto p = c.list;
  p.push_back({c.prompt_row, 1, kListPrompt + typed});
  return testsupport::expected_screen(p);
}

// Five empty rows, the name at column 25, an empty row, the body from row 8 with
// its text at column 25, two empty rows and the key prompt.
inline std::vector<testsupport::Placement> card_placements(const ExpectedDrink& d) {
  std::vector<testsupport::Placement> p = {{6, 25, d.name}};
  int row = 8;
  for (const std::string& line : d.body) {
    if (!line.empty()) p.push_back({row, 25, line});
    ++row;
  }
  p.push_back({row + 2, 1, "Press a key to continue..."});
  return p;
}
inline std::vector<std::string> card_screen(const ExpectedDrink& d) {
  return testsupport::expected_screen(card_placements(d));
}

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
  if (s.wait_for(matches)) return ::testing::AssertionSuccess();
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

}  // namespace e2e
