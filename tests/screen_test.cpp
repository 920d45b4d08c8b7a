// The cell model: where characters land, how lines end, how the text area scrolls,
// and what clearing leaves on all 25 rows.
#include "console/core/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/screen_text.h"

namespace console::core {
namespace {

using test::blank_rows;
using test::expect_screen;
using test::label_row_text;
using test::place;
using test::Rows;

// Drives a Screen through cursor moves, characters, runs, line ends, clears and teletype output,
// then compares the whole 25 by 80 display, the cursor and the counters with what is expected.
// Tests with a table build a fresh Screen for every case, so nothing carries over from one to the
// next. Expected rows start blank or filled, take the placed texts on top, and carry the key
// labels in row 25 where that row is on. Rows and columns count from 1; column 81 is a cursor just
// past the right edge, whose move to the next row is still pending.
struct Placement {
  int row;
  int col;
  std::string text;
};

// Runs a script on the screen: '|' is a call of end_line, every other character
// (10 and 13 included) goes through put_char.
void run_script(Screen& screen, const std::string& script) {
  for (char ch : script) {
    if (ch == '|') {
      screen.end_line();
    } else {
      // The cast matters for codes above 127: where char is signed, "\xB0" would be negative, and
      // as uint8_t it is 176.
      screen.put_char(static_cast<std::uint8_t>(ch));
    }
  }
}

// Start position, script and expected outcome. `placed` names where texts stand after any
// scrolling, not where they were written: "AB|" from (24, 5) writes on row 24, and the line end
// then lifts it, so it is listed at row 23.
struct PutCase {
  const char* what;
  int row;
  int col;
  std::string script;
  int end_row;
  int end_col;
  std::vector<Placement> placed;
  std::uint32_t scrolls;
};

// Row 25 carries the key labels throughout, to show that nothing here reaches it.
TEST(ScreenTest, PutCharAndEndLine) {
  // clang-format off
  const std::vector<PutCase> cases = {
      {"character in column 1",
       1, 1, "A", 1, 2, {{1, 1, "A"}}, 0},
      {"characters run along the row",
       7, 10, "ABC", 7, 13, {{7, 10, "ABC"}}, 0},
      {"character in column 80 leaves the cursor past the edge",
       3, 80, "A", 3, 81, {{3, 80, "A"}}, 0},
      {"next character goes to column 1 of the next row",
       3, 80, "AB", 4, 2, {{3, 80, "A"}, {4, 1, "B"}}, 0},
      {"line end past the right edge moves exactly one row",
       3, 80, "A|", 4, 1, {{3, 80, "A"}}, 0},
      {"character after such a line end is in column 1 of the next row",
       3, 80, "A|B", 4, 2, {{3, 80, "A"}, {4, 1, "B"}}, 0},
      {"code 13 ends the line",
       3, 5, "A\rB", 4, 2, {{3, 5, "A"}, {4, 1, "B"}}, 0},
      {"code 10 ends the line",
       3, 5, "A\nB", 4, 2, {{3, 5, "A"}, {4, 1, "B"}}, 0},
      {"code 13 past the right edge moves exactly one row",
       3, 81, "\r", 4, 1, {}, 0},
      {"code 10 past the right edge moves exactly one row",
       3, 81, "\n", 4, 1, {}, 0},
      {"two line ends leave an empty row",
       3, 10, "\r\n", 5, 1, {}, 0},
      {"line end from the middle of a row",
       9, 40, "|", 10, 1, {}, 0},
      {"blank is stored like any character",
       2, 2, "x x", 2, 5, {{2, 2, "x x"}}, 0},
      {"codes above 127 are characters too",
       2, 79, "\xB0\xFF", 2, 81, {{2, 79, "\xB0\xFF"}}, 0},
      {"line end on row 24 scrolls and stays on row 24",
       24, 5, "AB|", 24, 1, {{23, 5, "AB"}}, 1},
      {"wrapping from column 80 of row 24 scrolls",
       24, 80, "AB", 24, 2, {{23, 80, "A"}, {24, 1, "B"}}, 1},
      {"code 10 past the right edge of row 24 scrolls once",
       24, 80, "A\n", 24, 1, {{23, 80, "A"}}, 1},
      {"each line end on row 24 scrolls once more",
       24, 1, "A|B|C", 24, 2, {{22, 1, "A"}, {23, 1, "B"}, {24, 1, "C"}}, 2},
  };
  // clang-format on
  for (const PutCase& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    screen.set_label_row(true);
    // Column 81 is a legal start here; it sets up the pending wrap without writing a character
    // first.
    screen.set_cursor(c.row, c.col);
    run_script(screen, c.script);
    Rows expected = blank_rows();
    for (const Placement& p : c.placed) place(expected, p.row, p.col, p.text);
    // Row 25 is expected intact even in the cases that scroll, because text-area scrolling stops
    // at row 24.
    expected[kRows - 1] = label_row_text();
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), c.end_row);
    EXPECT_EQ(screen.col(), c.end_col);
    EXPECT_EQ(screen.scroll_count(), c.scrolls);
  }
}

// The 80th character leaves the cursor at column 81 of row 5. The line end uses up that pending
// wrap instead of adding to it, so "N" lands on row 6; a wrap plus a line end would put it on row
// 7.
TEST(ScreenTest, EightyCharactersThenLineEndTakeOneRow) {
  Screen screen;
  screen.set_cursor(5, 1);
  run_script(screen, std::string(80, 'w') + "|N");
  Rows expected = blank_rows();
  place(expected, 5, 1, std::string(80, 'w'));
  place(expected, 6, 1, "N");
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 6);
  EXPECT_EQ(screen.col(), 2);
}

// Expected scrolls are the rows by which the line ends overshoot row 24: row + line_ends - 24, and
// at least 0. From row 20, 4 line ends give 0 and 5 give 1; from row 1, 30 give 7. The start
// column has no influence, not even 81.
struct ScrollCase {
  int row;
  int col;
  int line_ends;
  std::uint32_t scrolls;
};

// Row r of the text area starts filled with the letter 'A' + r - 1; after s scrolls it
// shows what row r + s held, and the last s rows are blank. Row 25 never moves.
TEST(ScreenTest, LineEndsScrollOnlyTheTextArea) {
  const std::vector<ScrollCase> cases = {
      {24, 10, 1, 1},  {24, 81, 1, 1},  {24, 1, 2, 2},   {20, 5, 4, 0},
      {20, 5, 5, 1},   {1, 1, 23, 0},   {1, 1, 24, 1},   {1, 80, 30, 7},
      {24, 1, 23, 23}, {24, 1, 24, 24}, {24, 1, 30, 30},
  };
  // Three ways to end a line: end_line, put_char 13 and put_char 10.
  const std::vector<char> means = {'|', '\r', '\n'};
  for (const ScrollCase& c : cases) {
    for (char mean : means) {
      SCOPED_TRACE(::testing::Message()
                   << "from (" << c.row << ", " << c.col << "), " << c.line_ends
                   << " line ends by code " << static_cast<int>(mean));
      Screen screen;
      for (int r = 1; r <= kTextRows; ++r) {
        screen.set_cursor(r, 1);
        // A full-width run leaves the cursor at column 81 and does not wrap, so filling row 24
        // scrolls nothing and the counter is still 0 when the script starts. The 24 rows get the
        // letters 'A' to 'X'.
        screen.put_run(std::string(kWidth, static_cast<char>('A' + r - 1)));
      }
      screen.set_label_row(true);
      screen.set_cursor(c.row, c.col);
      run_script(screen, std::string(static_cast<std::size_t>(c.line_ends), mean));

      Rows expected = blank_rows();
      for (int r = 1; r <= kTextRows; ++r) {
        // With 7 scrolls, row 1 shows what row 8 held ('H'), row 17 shows row 24 ('X'), and rows
        // 18 to 24 have no source and stay blank. With 24 or more scrolls no row has a source.
        const int source = r + static_cast<int>(c.scrolls);
        if (source <= kTextRows) {
          place(expected, r, 1, std::string(kWidth, static_cast<char>('A' + source - 1)));
        }
      }
      expected[kRows - 1] = label_row_text();
      expect_screen(screen, expected);
      // Holds for every case, since each has enough line ends to reach row 24 and the cursor never
      // goes below it.
      EXPECT_EQ(screen.row(), 24);
      EXPECT_EQ(screen.col(), 1);
      EXPECT_EQ(screen.scroll_count(), c.scrolls);
    }
  }
}

TEST(ScreenTest, PutRunStoresTheTextAndAdvancesByItsLength) {
  // end_col is col plus the text's length. No run here goes beyond column 80, so the largest
  // result is 81, as in 78 + 3; the empty run leaves column 12 as it was.
  struct RunCase {
    int col;
    std::string text;
    int end_col;
  };
  const std::vector<RunCase> cases = {
      {1, "ABC", 4}, {40, "middle", 46}, {78, "XYZ", 81}, {1, std::string(80, 'r'), 81},
      {80, "Z", 81}, {12, "", 12},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.col << ", \"" << c.text << "\"");
    Screen screen;
    // The '#' background makes a stray write visible, blanks included: only the cells under the
    // run may differ from it.
    test::fill_text_area(screen, '#');
    screen.set_cursor(6, c.col);
    screen.put_run(c.text);
    Rows expected = test::filled_rows('#');
    place(expected, 6, c.col, c.text);
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), 6);
    EXPECT_EQ(screen.col(), c.end_col);
  }
}

// The run fills columns 71 to 80 and leaves the cursor at 81. This shows that put_run leaves the
// same pending wrap as put_char, which the following character then carries out.
TEST(ScreenTest, CharacterAfterARunEndingInColumn80GoesToTheNextRow) {
  Screen screen;
  screen.set_cursor(2, 71);
  screen.put_run("0123456789");
  screen.put_char('x');
  Rows expected = blank_rows();
  place(expected, 2, 71, "0123456789");
  place(expected, 3, 1, "x");
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.col(), 2);
}

TEST(ScreenTest, KeyLabelRowShowsKeyNumbersEightColumnsApart) {
  Screen screen;
  screen.set_label_row(true);
  const Rows rows = test::screen_rows(screen);
  const std::string& row25 = rows[kRows - 1];
  // Key k's number starts in column 8(k - 1) + 1; "10" takes columns 73 and 74.
  const std::vector<Placement> numbers = {
      {25, 1, "1"},  {25, 9, "2"},  {25, 17, "3"}, {25, 25, "4"}, {25, 33, "5"},
      {25, 41, "6"}, {25, 49, "7"}, {25, 57, "8"}, {25, 65, "9"}, {25, 73, "10"},
  };
  // The row is built from the column table above rather than from label_row_text, so the helper
  // the other tests rely on is not used to prove itself.
  std::string expected(kWidth, ' ');
  for (const Placement& p : numbers) {
    expected.replace(static_cast<std::size_t>(p.col - 1), p.text.size(), p.text);
  }
  EXPECT_EQ(row25, expected);
  EXPECT_EQ(row25.substr(72, 2), "10");
  // Offset 74 is column 75, so this covers columns 75 to 80, the rest of the row after "10".
  EXPECT_EQ(row25.substr(74), std::string(6, ' '));
}

TEST(ScreenTest, SwitchingTheKeyLabelRowLeavesCursorAndTextAreaAlone) {
  Screen screen;
  test::fill_text_area(screen, '#');
  // Must come after the fill, which moves the cursor through all the text rows.
  screen.set_cursor(12, 34);
  Rows expected = test::filled_rows('#');

  screen.set_label_row(true);
  expected[kRows - 1] = label_row_text();
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 12);
  EXPECT_EQ(screen.col(), 34);

  screen.set_label_row(false);
  // Switching off blanks row 25; the labels do not linger until the next clear.
  expected[kRows - 1] = std::string(kWidth, ' ');
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 12);
  EXPECT_EQ(screen.col(), 34);
}

// Clearing blanks rows 1 to 25 and homes the cursor, also after scrolling; while the
// key-label row is on, row 25 shows it again instead of blanks.
TEST(ScreenTest, ClearAfterAScrolledScreen) {
  // The switches are applied in order, and the last one decides whether labels are shown; an empty
  // list leaves the row in its initial state, off.
  struct ClearCase {
    const char* what;
    std::vector<bool> label_switches;
    bool labels_shown;
  };
  const std::vector<ClearCase> cases = {
      {"key-label row never on", {}, false},
      {"key-label row on", {true}, true},
      {"key-label row switched on and off again", {true, false}, false},
      {"key-label row switched off and on", {false, true}, true},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    for (bool on : c.label_switches) screen.set_label_row(on);
    test::fill_text_area(screen, '#');
    screen.set_cursor(24, 33);
    // Four line ends, two by end_line and one each by codes 13 and 10, all on row 24, so each
    // scrolls once.
    run_script(screen, "abc|def|\r\n");
    // Stops the test if the setup did not scroll as planned, since clearing would then not be
    // tested on a scrolled screen.
    ASSERT_EQ(screen.scroll_count(), 4u);

    screen.clear();
    Rows expected = blank_rows();
    if (c.labels_shown) expected[kRows - 1] = label_row_text();
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.col(), 1);
    EXPECT_EQ(screen.clear_count(), 1u);
    // Clearing does not reset the scroll counter.
    EXPECT_EQ(screen.scroll_count(), 4u);
  }
}

// What the operating system's console output writes goes in at the cursor like a teletype:
// CR to column 1, LF one row down, row 25 included, and past row 25 the whole screen moves
// up, key-label row and all. Row r of the text area starts marked "row r" at column 40.
TEST(ScreenTest, ConsoleOutputAsATeletypeWritesIt) {
  // `written` gives final positions, after any whole-screen moves. Four line feeds from row 24
  // would reach row 28, three past the bottom, hence 3 moves and the cursor on row 25.
  struct ConsoleCase {
    const char* what;
    int row;
    int col;
    std::string bytes;
    std::vector<Placement> written;  // where the bytes stand at the end
    int end_row;
    int end_col;
    std::uint32_t moves;  // whole-screen moves
  };
  // clang-format off
  const std::vector<ConsoleCase> cases = {
      {"a report on the row below the cursor",
       2, 1, "\r\nFile not found\r\n", {{3, 1, "File not found"}}, 4, 1, 0},
      {"*Break* right after the typed text",
       24, 21, "*Break*", {{24, 21, "*Break*"}}, 24, 28, 0},
      {"a line feed from row 24 goes to row 25, over the key labels",
       24, 5, "\r\nHit", {{25, 1, "Hit"}}, 25, 4, 0},
      {"a line feed on row 25 moves everything up, row 25 too",
       24, 5, "\r\nHit\r\n", {{24, 1, "Hit"}}, 25, 1, 1},
      {"a glyph past column 80 goes on at column 1 of the next row",
       10, 80, "AB", {{10, 80, "A"}, {11, 1, "B"}}, 11, 2, 0},
      {"past column 80 of row 25 the whole screen moves up first",
       24, 1, "\r\n" + std::string(80, 'y') + "z", {{24, 1, std::string(80, 'y')}, {25, 1, "z"}},
       25, 2, 1},
      {"three rows past the bottom",
       24, 1, "\n\n\n\n", {}, 25, 1, 3},
  };
  // clang-format on
  for (const ConsoleCase& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    for (int r = 1; r <= kTextRows; ++r) {
      screen.set_cursor(r, 40);
      screen.put_run("row " + std::to_string(r));
    }
    screen.set_label_row(true);
    screen.set_cursor(c.row, c.col);
    // Unlike put_char, console_put treats CR and LF as separate motions, so "\r\n" goes down one
    // row here and not two.
    for (char ch : c.bytes) screen.console_put(static_cast<std::uint8_t>(ch));

    // Rebuilds the display as it stood before the output: blanks, the row markers and the labels.
    Rows before = test::screen_rows(Screen());
    for (int r = 1; r <= kTextRows; ++r) place(before, r, 40, "row " + std::to_string(r));
    before[kRows - 1] = label_row_text();
    Rows expected = blank_rows();
    for (int r = 1; r <= kRows; ++r) {
      // Row 25 takes part in the shift, unlike in text-area scrolling. After one move the labels
      // stand on row 24 and row 25 is blank.
      int source = r + static_cast<int>(c.moves);
      if (source <= kRows) expected[r - 1] = before[source - 1];
    }
    // Has to follow the shift, as the positions are final. In the "\r\nHit\r\n" case "Hit"
    // replaces the start of the label row that has moved up to row 24, and the other labels remain
    // beside it.
    for (const Placement& p : c.written) place(expected, p.row, p.col, p.text);
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), c.end_row);
    EXPECT_EQ(screen.col(), c.end_col);
    EXPECT_EQ(screen.whole_scroll_count(), c.moves);
    // Whole-screen moves have their own counter and must not show up as text-area scrolls.
    EXPECT_EQ(screen.scroll_count(), 0u);
  }
}

// Clearing must also drop the pending wrap of column 81: 'Q' belongs at (1, 1), not on row 2. The
// second clear finds a blank screen and is counted all the same.
TEST(ScreenTest, ClearFromPastTheRightEdgeThenWrite) {
  Screen screen;
  screen.set_cursor(9, 81);
  screen.clear();
  screen.clear();
  screen.put_char('Q');
  Rows expected = blank_rows();
  place(expected, 1, 1, "Q");
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 2);
  EXPECT_EQ(screen.clear_count(), 2u);
  EXPECT_EQ(screen.scroll_count(), 0u);
}

}  // namespace
}  // namespace console::core
