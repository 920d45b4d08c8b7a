// DAZIDO, the main menu: its screen, the selections it draws itself again for,
// the names it hands over to, and the selections that end it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/program_screens.h"

namespace {

using e2e::expect_terminal_put_back;
using e2e::ProgramFolder;
using testsupport::expected_screen;
using testsupport::PtySession;

TEST(MainMenu, Screen) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  EXPECT_EQ(s.cursor().shape, 2);  // underline: overwrite mode
  s.send("42");
  ASSERT_TRUE(e2e::shows_menu(s, "42"));
}

// A value outside 1 to 8 draws the same menu again, however often it happens.
TEST(MainMenu, ValuesOutsideTheEntriesDrawTheMenuAgain) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  for (const char* typed : {"0", "9", "-3", "", "5 6", "abc", "8.5", ".99", "1E-400"}) {
    s.send(typed);
    ASSERT_TRUE(e2e::shows_menu(s, typed));
    s.send("\r");
    ASSERT_TRUE(e2e::shows_menu(s)) << "after " << typed;
  }
  // Still listening: 7 reaches the coffee list.
  s.send("7\r");
  ASSERT_TRUE(e2e::shows_list(s, e2e::kCoffee));
}

// The name handed over to is "D" and the selection as typed, not the number.
TEST(MainMenu, HandsOverToTheSelectionAsTyped) {
  struct Case {
    std::string typed;
    std::string file;  // the program file that name forms
  };
  const Case cases[] = {
      {"5.0", "D5.0"}, {"05", "D05.EXE"}, {"&H5", "D&H5.EXE"},
      {"7.5", "D7.5"}, {"1", "D1.EXE"},   {"2.9999", "D2.9999"},
  };
  for (const Case& c : cases) {
    ProgramFolder dir;
    // A stand-in program that notes the name it was started under.
    dir.write(c.file, "#!/bin/sh\necho \"${0##*/}\" > started.txt\n", true);
    PtySession s(dir.start("DAZIDO.EXE"));
    ASSERT_TRUE(e2e::shows_menu(s)) << c.typed;
    s.send(c.typed + "\r");
    ASSERT_EQ(s.wait_exit(), 0) << c.typed;
    EXPECT_EQ(dir.read("started.txt"), c.file + "\n");
    // Cleared, one empty line, and the hand-over's line end.
    EXPECT_EQ(s.rows(), expected_screen({}));
    EXPECT_EQ(s.cursor().row, 3);
    expect_terminal_put_back(s);
  }
}

// Blanks around the selection, or quotation marks, are not part of the text.
TEST(MainMenu, SelectionsThatStartTheMartinis) {
  for (const char* typed : {"5", "   5   ", "\t5", "\"5\"", " \"5\"  "}) {
    ProgramFolder dir;
    PtySession s(dir.start("DAZIDO.EXE"));
    ASSERT_TRUE(e2e::shows_menu(s));
    s.send(std::string(typed) + "\r");
    ASSERT_TRUE(e2e::shows_list(s, e2e::kMartinis)) << typed;
  }
}

// Selections that end the main menu with a report, each in its place and followed
// by the exit pause; a key then ends the chain with exit code 0.
TEST(MainMenu, SelectionsThatEndWithAReport) {
  struct Case {
    std::string typed;
    bool with_d8;
    int report_row;  // below the typed line, or below the hand-over's empty line
    std::string report;
  };
  const std::string menu = " in module DAZIDO   at address 0F5A:";
  const Case cases[] = {
      {"1E400", true, 17, "Overflow" + menu + "0160"},
      {"5.5%", true, 17, "Type mismatch" + menu + "0160"},
      {"3%", true, 3, "File not found" + menu + "01BD"},
      {"8", false, 3, "File not found" + menu + "01BD"},
      {"5.5", true, 3, "File not found" + menu + "01BD"},
      {"5*", true, 3, "Bad file name" + menu + "01BD"},
      {"5:", true, 3, "Bad file name" + menu + "01BD"},
      {"5;", true, 3, "Bad file name" + menu + "01BD"},
      {"8.0", true, 3, "File not found" + menu + "01BD"},
  };
  for (const Case& c : cases) {
    ProgramFolder dir(c.with_d8);
    PtySession s(dir.start("DAZIDO.EXE"));
    ASSERT_TRUE(e2e::shows_menu(s)) << c.typed;
    s.send(c.typed + "\r");
    ASSERT_TRUE(s.wait_for_text(e2e::kHitAnyKey)) << c.typed << "\n" << s.screen().text();
    std::vector<testsupport::Placement> want;
    if (c.report_row > 3) {
      want = e2e::menu_placements();
      want.push_back({e2e::kMenuPromptRow, 1, e2e::kMenuPrompt + c.typed});
    }
    want.push_back({c.report_row, 1, c.report});
    want.push_back({c.report_row + 2, 1, e2e::kHitAnyKey});
    EXPECT_EQ(s.rows(), expected_screen(want)) << c.typed;
    EXPECT_EQ(e2e::press_until_exit(s, "x"), 0) << c.typed;
    expect_terminal_put_back(s);
  }
}

// A line that holds more than one item is typed again.
TEST(MainMenu, MoreThanOneItemIsTypedAgain) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send("5,6\r");
  auto want = e2e::menu_placements();
  want.push_back({15, 1, std::string(e2e::kMenuPrompt) + "5,6"});
  want.push_back({17, 1, "Redo from start"});
  want.push_back({18, 1, e2e::kMenuPrompt});
  ASSERT_TRUE(e2e::shows(s, expected_screen(want), 18, 50));
  s.send("6\r");
  ASSERT_TRUE(e2e::shows_list(s, e2e::kChampagne));
}

// "Exit Program" ends the chain on a cleared screen.
TEST(MainMenu, ExitProgramEndsTheChain) {
  ProgramFolder dir;
  PtySession s(dir.start("DAZIDO.EXE"));
  ASSERT_TRUE(e2e::shows_menu(s));
  s.send("8\r");
  ASSERT_EQ(s.wait_exit(), 0);
  e2e::expect_chain_ended(s);
}

}  // namespace
