// What the operating system's console output writes (reports, "*Break*", the pause line)
// is part of the screen like everything else: drawn again after a resize or a stop, shown
// in a terminal too small for the whole screen, and the chain ends with the cursor after it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/program_screens.h"

namespace {

using e2e::expect_terminal_put_back;
using e2e::ProgramFolder;
using testsupport::expected_screen;
using testsupport::Placement;
using testsupport::PtySession;
using testsupport::SessionOptions;

constexpr char kKeyLabels[] =
    "1       2       3       4       5       6       7       8       9       10";

// What a terminal of rows x cols shows of `screen` (25 rows of 80) with the cursor at
// (row, col): from the top-left, or the part that holds the cursor where the terminal is
// too small, as near the top-left as that allows.
std::vector<std::string> shown_part(const std::vector<std::string>& screen, int row, int col,
                                    int rows, int cols) {
  const int top = std::max(0, row - rows);
  const int left = std::max(0, std::min(col, 80) - cols);
  std::vector<std::string> out;
  for (int r = top; r < top + rows; ++r) {
    std::string line = r < 25 ? screen[r].substr(static_cast<std::size_t>(left)) : "";
    line.resize(static_cast<std::size_t>(cols), ' ');
    out.push_back(line);
  }
  return out;
}

// Waits until the terminal shows `want` with the visible cursor at (row, col).
::testing::AssertionResult shows(PtySession& s, const std::vector<std::string>& want, int row,
                                 int col) {
  return e2e::shows(s, want, row, col);
}

// Each way the screen may be lost while the pause waits, and how it comes back: a resize
// to a smaller and back to the full size, and a stop and continue after something else
// drew over the terminal. `row`, `col`: the console's cursor, right after the pause text.
void expect_redrawn_at_the_pause(PtySession& s, const std::vector<std::string>& screen, int row,
                                 int col) {
  ASSERT_TRUE(shows(s, screen, row, col));
  s.resize(24, 80);
  const int top = std::max(0, row - 24);
  ASSERT_TRUE(shows(s, shown_part(screen, row, col, 24, 80), row - top, col))
      << "after a resize to 80 x 24";
  s.resize(25, 80);
  ASSERT_TRUE(shows(s, screen, row, col)) << "after a resize back to 80 x 25";
  s.emulate("\x1b[H\x1b[2Jsomething else drew here");
  s.signal(SIGTSTP);
  s.signal(SIGCONT);
  ASSERT_TRUE(shows(s, screen, row, col)) << "after a stop and a continue";
  EXPECT_FALSE(s.exited());
}

// The report of a hand-over to a missing program, and the pause below it.
TEST(ConsoleOutput, ReportAndPauseAreDrawnAgainAfterAResizeOrAStop) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send("1\r");
  const std::vector<std::string> screen = expected_screen(
      {{3, 1, "File not found in module DAZIDO   at address 0F5A:01BD"}, {5, 1, e2e::kHitAnyKey}});
  expect_redrawn_at_the_pause(s, screen, 5, 32);
  ASSERT_EQ(e2e::press_until_exit(s, "k"), 0);  // a key pressed too early is thrown away
  EXPECT_EQ(s.rows(), screen);
  EXPECT_EQ(s.cursor().row, 6);
  EXPECT_EQ(s.cursor().col, 1);
  expect_terminal_put_back(s);
}

// Ctrl+C at the martinis' prompt on row 24: "*Break*" after the typed 5, and the pause
// line on row 25.
TEST(ConsoleOutput, BreakAndPauseAreDrawnAgainAfterAResizeOrAStop) {
  ProgramFolder dir;
  PtySession s(dir.start("D5.EXE"));
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
  s.send("5");
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis, "5"));
  s.send("\x03");
  std::vector<Placement> p = e2e::kMartinis.list;
  p.push_back({24, 1, std::string(e2e::kListPrompt) + "5*Break*"});
  p.push_back({25, 1, e2e::kHitAnyKey});
  expect_redrawn_at_the_pause(s, expected_screen(p), 25, 32);
  ASSERT_EQ(e2e::press_until_exit(s, "k"), 0);  // a key pressed too early is thrown away
  expect_terminal_put_back(s);
}

// In the common 80 x 24 terminal the pause line on row 25 is in view: the terminal shows
// rows 2 to 25.
TEST(ConsoleOutput, PauseLineOnRow25IsVisibleInAnEightyByTwentyFourTerminal) {
  ProgramFolder dir;
  SessionOptions o = dir.start("D5.EXE");
  o.rows = 24;
  PtySession s(o);
  std::vector<Placement> p = e2e::kMartinis.list;
  p.push_back({24, 1, e2e::kListPrompt});
  ASSERT_TRUE(shows(s, shown_part(expected_screen(p), 24, 51, 24, 80), 24, 51));
  s.send("\x03");
  p.back().text += "*Break*";
  p.push_back({25, 1, e2e::kHitAnyKey});
  ASSERT_TRUE(shows(s, shown_part(expected_screen(p), 25, 32, 24, 80), 24, 32));
  ASSERT_EQ(e2e::press_until_exit(s, "k"), 0);  // a key pressed too early is thrown away
  expect_terminal_put_back(s);
}

// With the key-label row on, the report and the pause stand where they always do, and
// switching the row off at the end leaves the cursor on the row after the pause: the
// shell's next line lands there, with nothing moved.
TEST(ConsoleOutput, ChainEndsWithTheCursorAfterThePauseWithTheKeyLabelRowOn) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send("\x14");  // Ctrl+T: the key-label row
  std::vector<Placement> p = e2e::menu_placements();
  p.push_back({e2e::kMenuPromptRow, 1, e2e::kMenuPrompt});
  p.push_back({25, 1, kKeyLabels});
  ASSERT_TRUE(shows(s, expected_screen(p), e2e::kMenuPromptRow, 50));
  s.send("1\r");  // no D1: the report below the hand-over's empty line
  std::vector<Placement> at_pause = {
      {3, 1, "File not found in module DAZIDO   at address 0F5A:01BD"},
      {5, 1, e2e::kHitAnyKey},
      {25, 1, kKeyLabels}};  // clear_screen draws the row again
  ASSERT_TRUE(shows(s, expected_screen(at_pause), 5, 32));

  ASSERT_EQ(e2e::press_until_exit(s, "k"), 0);  // a key pressed too early is thrown away
  at_pause.pop_back();
  EXPECT_EQ(s.rows(), expected_screen(at_pause));
  EXPECT_EQ(s.cursor().row, 6);
  EXPECT_EQ(s.cursor().col, 1);
  expect_terminal_put_back(s);

  s.emulate("$ the shell's next line\r\n");
  at_pause.push_back({6, 1, "$ the shell's next line"});
  EXPECT_EQ(s.rows(), expected_screen(at_pause));
  EXPECT_EQ(s.cursor().row, 7);
}

// On row 24 with the key-label row on, the pause line is written over the labels on
// row 25, and its line end moves the whole screen up, row 25 with it. The chain leaves the
// cursor on the row after the pause text, where the shell's next line lands.
TEST(ConsoleOutput, PauseOverTheKeyLabelsMovesTheWholeScreenUp) {
  ProgramFolder dir;
  PtySession s(dir.start("D5.EXE"));
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
  s.send("\x14");  // Ctrl+T: the key-label row
  std::vector<Placement> p = e2e::kMartinis.list;
  p.push_back({24, 1, e2e::kListPrompt});
  p.push_back({25, 1, kKeyLabels});
  ASSERT_TRUE(shows(s, expected_screen(p), 24, 51));
  s.send("5\x03");
  p[p.size() - 2].text += "5*Break*";
  p.push_back({25, 1, e2e::kHitAnyKey});  // over the labels it reaches
  const std::vector<std::string> at_pause = expected_screen(p);
  ASSERT_TRUE(shows(s, at_pause, 25, 32));

  ASSERT_EQ(e2e::press_until_exit(s, "k"), 0);  // a key pressed too early is thrown away
  std::vector<std::string> after(at_pause.begin() + 1, at_pause.end());
  after.emplace_back(80, ' ');
  EXPECT_EQ(s.rows(), after);
  EXPECT_EQ(s.cursor().row, 25);
  EXPECT_EQ(s.cursor().col, 1);
  expect_terminal_put_back(s);

  s.emulate("$ the shell's next line");
  std::vector<std::string> with_shell = after;
  with_shell[24] = "$ the shell's next line";
  with_shell[24].resize(80, ' ');
  EXPECT_EQ(s.rows(), with_shell);
}

// At 60 x 20 the martinis' prompt is on the terminal's last row, and the view follows the
// typed text past the terminal's right edge.
TEST(ConsoleOutput, SmallTerminalShowsThePromptAndTheTypedText) {
  ProgramFolder dir;
  SessionOptions o = dir.start("D5.EXE");
  o.rows = 20;
  o.cols = 60;
  PtySession s(o);
  std::vector<Placement> p = e2e::kMartinis.list;
  p.push_back({24, 1, e2e::kListPrompt});
  ASSERT_TRUE(shows(s, shown_part(expected_screen(p), 24, 51, 20, 60), 20, 51));
  s.send("1234567");
  p.back().text += "1234567";
  ASSERT_TRUE(shows(s, shown_part(expected_screen(p), 24, 58, 20, 60), 20, 58));
  s.send("89012345");
  p.back().text += "89012345";
  ASSERT_TRUE(shows(s, shown_part(expected_screen(p), 24, 66, 20, 60), 20, 60));
  s.send("\x03");
  ASSERT_TRUE(s.wait_for_text("Hit any"));
  ASSERT_EQ(e2e::press_until_exit(s, "k"), 0);  // a key pressed too early is thrown away
  expect_terminal_put_back(s);
}

}  // namespace
