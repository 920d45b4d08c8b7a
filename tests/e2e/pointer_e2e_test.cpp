// Clicks in the terminal: a press on an entry picks it as its number and Enter would, a
// press at a wait for a key is Enter, and nothing else a mouse does changes anything.
// Each screen is the one the keyboard's way gives, compared whole.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_screens.h"
#include "tests/support/proc_reader.h"

namespace {

using e2e::expect_chain_ended;
using e2e::ExpectedCategory;
using e2e::ProgramFolder;
using testsupport::expected_screen;
using testsupport::Placement;
using testsupport::PtySession;
using testsupport::SessionOptions;

// xterm's SGR reports: ESC [ < button ; column ; row, M for a press, m for the release.
std::string report(int button, int row, int col, bool press) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) +
         (press ? "M" : "m");
}
// A click of the primary button, as a terminal reports it: the press, then the release.
std::string click(int row, int col = 5) {
  return report(0, row, col, true) + report(0, row, col, false);
}

// The row of the k-th line at column 1 of a layout, counted from 1: the entries.
int entry_row(const std::vector<Placement>& layout, int k) {
  for (const Placement& p : layout) {
    if (p.col == 1 && --k == 0) return p.row;
  }
  ADD_FAILURE() << "no such entry";
  return 0;
}
int menu_row(int entry) {
  return entry_row(e2e::menu_placements(), entry);
}
int list_row(const ExpectedCategory& c, int drink) {
  return entry_row(c.list, drink);
}
int back_row(const ExpectedCategory& c) {
  return list_row(c, static_cast<int>(c.drinks.size()) + 1);
}

TEST(Pointer, TheWholeChainWalkedByClicks) {
  struct Visit {
    int entry;
    const ExpectedCategory& category;
    int drink;
  };
  const Visit visits[] = {{5, e2e::kMartinis, 3}, {6, e2e::kChampagne, 7}, {7, e2e::kCoffee, 1}};
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.category.program);
    s.send(click(menu_row(v.entry)));
    ASSERT_TRUE(e2e::shows_list(s, v.category));
    s.send(click(list_row(v.category, v.drink), 12));
    ASSERT_TRUE(e2e::shows_card(s, v.category.drinks[static_cast<std::size_t>(v.drink - 1)]));
    s.send(click(1, 1));  // anywhere on the card
    ASSERT_TRUE(e2e::shows_list(s, v.category));
    s.send(click(back_row(v.category), 2));
    ASSERT_TRUE(e2e::shows_menu(s));
  }
  s.send(click(menu_row(8), 9));
  ASSERT_EQ(s.wait_exit(), 0);
  expect_chain_ended(s);
}

// A picked entry is typed and accepted as its number and Enter would be: here 99 in a
// category started alone, whose report of the missing main menu stays below the prompt
// row, which shows the 99 in place of what had been typed.
TEST(Pointer, APickedEntryIsTypedAndAccepted) {
  const ExpectedCategory& c = e2e::kCoffee;
  e2e::ScratchDir dir;
  dir.link_program(c.program);
  SessionOptions o;
  o.argv = {dir.file(c.program)};
  o.cwd = dir.str();
  PtySession s(o);
  ASSERT_TRUE(e2e::shows_list(s, c));
  s.send("4");
  ASSERT_TRUE(e2e::shows_list(s, c, "4"));
  s.send(click(back_row(c)));
  std::vector<Placement> p = c.list;
  p.push_back({c.prompt_row, 1, std::string(e2e::kListPrompt) + "99"});
  p.push_back({c.prompt_row + 2, 1, "File not found in module D7       at address 0F5A:0957"});
  p.push_back({c.prompt_row + 4, 1, e2e::kHitAnyKey});
  ASSERT_TRUE(e2e::shows(s, expected_screen(p)));
  // A release alone does not end the pause, nor another button; a press does, as a key
  // would.
  ASSERT_TRUE(e2e::waits_again_after(
      s, [&] { s.send(report(0, 20, 40, false) + report(2, 20, 40, true)); }));
  EXPECT_FALSE(s.exited());
  s.send(click(20, 40));
  ASSERT_EQ(s.wait_exit(), 0);
  e2e::expect_terminal_put_back(s);
}

// Whatever was typed before the click is replaced by the entry's number.
TEST(Pointer, AClickReplacesWhatWasTyped) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send("77");
  ASSERT_TRUE(e2e::shows_menu(s, "77"));
  s.send(click(menu_row(5)));
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
  s.send("12\x1d");  // 12, then Left: the cursor inside the text
  ASSERT_TRUE(e2e::shows(s, e2e::list_screen(e2e::kMartinis, "12"), e2e::kMartinis.prompt_row,
                         static_cast<int>(std::string(e2e::kListPrompt).size()) + 2));
  s.send(click(list_row(e2e::kMartinis, 4)));
  ASSERT_TRUE(e2e::shows_card(s, e2e::kMartinis.drinks[3]));
}

// Presses that pick nothing, and everything else a mouse reports, change nothing: not a
// byte is sent for them, not even a bell. The key typed after them is echoed as its one
// byte, so everything sent after the presses is that byte.
TEST(Pointer, WhatPicksNothingDoesNothing) {
  const int r = menu_row(5);
  const std::vector<std::string> nothing = {
      report(0, r, 5, false),  // a release alone
      report(1, r, 5, true),   // the middle button
      report(2, r, 5, true),   // the right button
      report(64, r, 5, true),  // the wheel
      report(65, r, 5, true),
      report(32, r, 5, true),          // a drag over an entry
      report(35, r, 5, true),          // a move
      click(1, 30),                    // the title
      click(3, 1),                     // a blank row
      click(e2e::kMenuPromptRow, 10),  // the prompt
      click(25, 1),                    // row 25
      click(r, 1) + report(0, r, 1, false),
  };
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  std::string all;
  for (const std::string& n : nothing) all += n;
  // The click on the entry's own row picks it: left out here, it proves the row right.
  all.erase(all.size() - click(r, 1).size() - report(0, r, 1, false).size());
  const std::size_t before = s.output_size();
  s.send(all + "4");
  ASSERT_TRUE(e2e::shows_menu(s, "4"));
  EXPECT_EQ(s.output().substr(before), "4");
  s.send("\x15");  // Ctrl+U: the line erased again
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send(click(r, 1));
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
}

// At a card, only a press ends the wait: not its release, another button or the wheel.
TEST(Pointer, AtACardOnlyAPressIsAKey) {
  const ExpectedCategory& c = e2e::kCoffee;
  ProgramFolder dir;
  PtySession s(dir.start(c.program));
  ASSERT_TRUE(e2e::shows_list(s, c));
  s.send(click(list_row(c, 2)));
  ASSERT_TRUE(e2e::shows_card(s, c.drinks[1]));
  // Had any of these ended the wait, the list would take the key as typed text.
  s.send(report(0, 10, 10, false) + report(2, 10, 10, true) + report(65, 10, 10, true) +
         report(32, 10, 10, true) + "k");
  ASSERT_TRUE(e2e::shows_list(s, c));
  s.send(click(list_row(c, 5)));
  ASSERT_TRUE(e2e::shows_card(s, c.drinks[4]));
  s.send(click(24, 80));  // the last cell of the text area
  ASSERT_TRUE(e2e::shows_list(s, c));
}

// The terminal's last row is as much a part of the screen as any other: a press there is a
// key at a card and at the pause after a report, on a terminal of 25 rows and on one of 24,
// whose last row shows the screen's row 24.
TEST(Pointer, APressOnTheTerminalsLastRowIsAKey) {
  const ExpectedCategory& c = e2e::kCoffee;
  // What a terminal of `rows` rows shows of a screen whose cursor stands above its last row.
  auto shown = [](std::vector<std::string> screen, int rows) {
    screen.resize(static_cast<std::size_t>(rows));
    return screen;
  };
  for (const int rows : {25, 24}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    e2e::ScratchDir dir;
    dir.link_program(c.program);  // alone, so that 99 reports the missing main menu
    SessionOptions o;
    o.argv = {dir.file(c.program)};
    o.cwd = dir.str();
    o.rows = rows;
    PtySession s(o);
    const std::vector<std::string> list = shown(e2e::list_screen(c), rows);
    const int prompt_col = static_cast<int>(std::string(e2e::kListPrompt).size()) + 1;
    ASSERT_TRUE(e2e::shows(s, list, c.prompt_row, prompt_col));
    s.send(click(list_row(c, 3)));
    ASSERT_TRUE(e2e::shows(s, shown(e2e::card_screen(c.drinks[2]), rows)));
    s.send(click(rows, 40));
    ASSERT_TRUE(e2e::shows(s, list, c.prompt_row, prompt_col));
    s.send(click(back_row(c)));
    ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey));
    // The pause drops what came before it: the release alone shows it reading, and is no key.
    ASSERT_TRUE(e2e::waits_again_after(s, [&] { s.send(report(0, rows, 1, false)); }));
    EXPECT_FALSE(s.exited());
    s.send(click(rows, 1));
    ASSERT_EQ(s.wait_exit(), 0);
  }
}

// A press made on one screen never picks on the next one: one that comes with the keys
// that leave the screen is read before the next screen is shown, and dropped.
TEST(Pointer, APressNeverPicksOnTheNextScreen) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  // Across a hand-over: row 8 is " 3) EXTRA DRY MARTINI" on D5's list.
  s.send("5\r" + click(list_row(e2e::kMartinis, 3)));
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
  s.send("x");
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis, "x"));
  s.send("\x15");
  // Within a program: the card drawn after 2 is not ended by a press made on the list.
  s.send("2\r" + click(list_row(e2e::kMartinis, 7)));
  ASSERT_TRUE(e2e::shows_card(s, e2e::kMartinis.drinks[1]));
  s.send("k");
  ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis));
}

// The older X10 report form, for terminals whose description switches on only that.
TEST(Pointer, TheOlderReportFormPicksToo) {
  auto x10 = [](int button, int row, int col) {
    return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + col) +
           static_cast<char>(32 + row);
  };
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send(x10(3, menu_row(6), 5));  // a release alone
  s.send(x10(0, menu_row(6), 5) + x10(3, menu_row(6), 5));
  ASSERT_TRUE(e2e::shows_list(s, e2e::kChampagne));
}

// A terminal smaller than the screen shows the part that holds the cursor: a press picks
// the entry on the row it shows there.
TEST(Pointer, OnASmallTerminalThePressIsWhereTheRowIsShown) {
  ProgramFolder dir;
  SessionOptions o = dir.start("D5.EXE");
  o.rows = 20;
  PtySession s(o);
  // The prompt on row 24 is shown on the terminal's last row: rows 5 to 24 are shown.
  const int top = e2e::kMartinis.prompt_row - o.rows;
  ASSERT_TRUE(s.wait_for_text(e2e::kListPrompt));
  s.send(click(list_row(e2e::kMartinis, 3) - top));
  // The card: the list's rows are gone, its name stands alone on its row.
  ASSERT_TRUE(s.wait_for_text("Press a key to continue..."));
  std::string name_row = std::string(24, ' ') + e2e::kMartinis.drinks[2].name;
  name_row.resize(80, ' ');
  const std::vector<std::string> rows = s.rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), name_row), rows.end()) << s.screen().text();
}

}  // namespace
