// Screens on a real pseudo-terminal, read back by a terminal emulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/pty_session.h"
#include "tests/support/terminfo_present.h"

namespace {

using e2e::expect_terminal_put_back;
using e2e::probe_run;
using testsupport::expected_screen;
using testsupport::PtySession;
using testsupport::SessionOptions;

TEST(ConsoleScreen, PrintsWrapScrollAndTabOnTheTerminal) {
  e2e::ScratchDir dir;
  std::vector<std::string> ops = {"clear"};
  for (int i = 1; i <= 30; ++i) ops.push_back("line=L" + std::to_string(i));
  ops.push_back("tab=25");
  ops.push_back("text=" + std::string(60, 'w'));  // 24 + 60 > 80: starts on a new row
  ops.push_back("end");
  PtySession s(probe_run(dir, ops));
  ASSERT_EQ(s.wait_exit(), 0);
  // Thirty lines on a 24-row text area: seven scrolls; the tab's blanks fit on row 24,
  // the text does not and moves to a fresh row, scrolling once more.
  std::vector<testsupport::Placement> want;
  for (int row = 1; row <= 22; ++row) want.push_back({row, 1, "L" + std::to_string(row + 8)});
  want.push_back({24, 1, std::string(60, 'w')});
  EXPECT_EQ(s.rows(), expected_screen(want));
  EXPECT_EQ(s.cursor().row, 24);
  EXPECT_EQ(s.cursor().col, 61);
  expect_terminal_put_back(s);
}

TEST(ConsoleScreen, LineOfExactlyEightyTakesOneRow) {
  e2e::ScratchDir dir;
  std::string eighty(80, 'e');
  PtySession s(probe_run(
      dir, {"clear", "line=" + eighty, "text=next", "text=" + eighty, "text=x", "text=", "end"}));
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(),
            expected_screen({{1, 1, eighty}, {2, 1, "next"}, {3, 1, eighty}, {4, 1, "x"}}));
  EXPECT_EQ(s.cursor().row, 4);
  EXPECT_EQ(s.cursor().col, 2);
}

TEST(ConsoleScreen, NumbersPrintWithSignPlaceAndTrailingBlank) {
  e2e::ScratchDir dir;
  PtySession s(probe_run(dir, {"clear", "text=  ", "num=1", "text=. ", "line=BAR EQUIPMENT",
                               "num=-1", "num=0.5", "num=10000000", "text=|", "end"}));
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "   1 . BAR EQUIPMENT"}, {2, 1, "-1  .5  1E+07 |"}}));
}

TEST(ConsoleScreen, CodePage437GlyphsUnderUtf8) {
  e2e::ScratchDir dir;
  SessionOptions o = probe_run(dir, {"clear", "text=\x01\xdb\xb0", "end"});
  o.env = {{"LC_ALL", "C.UTF-8"}};
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows()[0].substr(0, 9), "\u263a\u2588\u2591");
  SessionOptions plain = probe_run(dir, {"clear", "text=\x01\xdb\xb0", "end"});
  plain.env = {{"LC_ALL", "C"}};
  PtySession p(plain);
  ASSERT_EQ(p.wait_exit(), 0);
  EXPECT_EQ(p.rows()[0].substr(0, 3), "???");
}

// A terminal too small for the screen shows the part that holds the cursor, and never
// wraps or scrolls on its own: here the bottom-right part, with the cursor past the end of
// row 24.
TEST(ConsoleScreen, SmallerTerminalShowsThePartThatHoldsTheCursor) {
  e2e::ScratchDir dir;
  std::vector<std::string> ops = {"clear"};
  for (int i = 1; i <= 24; ++i)
    ops.push_back("text=" + std::string(79, static_cast<char>('a' + i)) + "|");
  ops.push_back("end");
  SessionOptions o = probe_run(dir, ops);
  o.rows = 20;
  o.cols = 50;
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  std::vector<std::string> want;  // rows 5 to 24, columns 31 to 80
  for (int i = 5; i <= 24; ++i) want.push_back(std::string(49, static_cast<char>('a' + i)) + "|");
  EXPECT_EQ(s.rows(), want);
}

TEST(ConsoleScreen, FirstFrameBlanksWhatWasOnTheTerminal) {
  e2e::ScratchDir dir;
  // A shell leaves text behind and hands over to the probe in the same terminal.
  SessionOptions o;
  o.argv = {"/bin/sh", "-c", "printf 'old text\\r\\nmore old text'; exec \"$0\" clear line=new end",
            e2e::probe()};
  o.cwd = dir.str();
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.rows(), expected_screen({{1, 1, "new"}}));
  EXPECT_EQ(s.cursor().row, 2);
  EXPECT_EQ(s.cursor().col, 1);
}

std::vector<std::string> filled_ops() {
  std::vector<std::string> ops = {"clear"};
  for (int i = 1; i <= 24; ++i) {
    ops.push_back("text=" + std::string(79, static_cast<char>('a' + i)) + std::to_string(i % 10));
  }
  return ops;
}

// What a terminal of rows x cols shows of the filled_ops screen, whose cursor stands past
// the end of row 24: the part that holds it.
std::vector<std::string> filled_rows(int rows, int cols) {
  const int top = std::max(0, 24 - rows);
  const int left = std::max(0, 80 - cols);
  std::vector<std::string> out;
  for (int r = 1 + top; r <= rows + top; ++r) {
    std::string line = r <= 24
                           ? std::string(79, static_cast<char>('a' + r)) + std::to_string(r % 10)
                           : std::string(80, ' ');
    line = line.substr(static_cast<std::size_t>(left));
    line.resize(static_cast<std::size_t>(cols), ' ');
    out.push_back(line);
  }
  return out;
}

TEST(ConsoleScreen, ResizedTerminalIsRedrawnWhole) {
  e2e::ScratchDir dir;
  std::vector<std::string> ops = filled_ops();
  ops.insert(ops.end(), {"wait", "end"});
  PtySession s(probe_run(dir, ops));
  ASSERT_TRUE(s.wait_for(
      [](const testsupport::VtermScreen& v) { return v.rows() == filled_rows(25, 80); }));
  s.resize(20, 60);
  EXPECT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.rows() == filled_rows(20, 60);
  })) << s.screen().text();
  s.resize(30, 100);
  EXPECT_TRUE(s.wait_for([](const testsupport::VtermScreen& v) {
    return v.rows() == filled_rows(30, 100);
  })) << s.screen().text();
  s.send("x");
  ASSERT_EQ(s.wait_exit(), 0);
  expect_terminal_put_back(s);
}

// Any terminal type draws the same screen: from its terminfo entry, or with ANSI
// sequences when the type is unknown.
class ConsoleTerminals : public ::testing::TestWithParam<const char*> {};

TEST_P(ConsoleTerminals, SameScreenOnEveryTerminalType) {
  const std::string term = GetParam();
  const bool meant_unknown = term.empty() || term == "no-such-terminal";
  if (!meant_unknown && !testsupport::terminfo_present(term.c_str())) {
    GTEST_SKIP() << "no terminal description for " << term << " on this machine";
  }
  e2e::ScratchDir dir;
  std::vector<std::string> ops = {"clear",
                                  "tab=27",
                                  "text=",
                                  "line=ZORVENTAL-QUIMBERASKE",
                                  "tab=27",
                                  "text=",
                                  "line=....................."};
  for (int i = 0; i < 30; ++i) ops.push_back("line=row " + std::to_string(i));
  ops.push_back("text=" + std::string(80, '#'));
  ops.push_back("end");
  SessionOptions o = probe_run(dir, ops);
  o.term = GetParam();
  PtySession s(o);
  ASSERT_EQ(s.wait_exit(), 0);
  std::vector<testsupport::Placement> want;
  for (int row = 1; row <= 23; ++row) want.push_back({row, 1, "row " + std::to_string(row + 6)});
  want.push_back({24, 1, std::string(80, '#')});
  EXPECT_EQ(s.rows(), expected_screen(want)) << GetParam();
  EXPECT_EQ(s.cursor().row, 24);
  expect_terminal_put_back(s);
}

INSTANTIATE_TEST_SUITE_P(Types, ConsoleTerminals,
                         ::testing::Values("xterm-256color", "xterm", "linux", "vt100", "vt220",
                                           "screen", "dumb", "no-such-terminal", ""));

}  // namespace
