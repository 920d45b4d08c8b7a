// The print operations on the display and on redirected standard output: the fit
// rule, print_text, print_line, tab_to, clear_screen and the screens they build.
#include "console/core/text_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/core/screen.h"
#include "tests/screen_text.h"

namespace console::core {
namespace {

using test::blank_rows;
using test::expect_screen;
using test::fill_text_area;
using test::filled_rows;
using test::label_row_text;
using test::place;
using test::place_flowing;
using test::Rows;

// "abcd...zabc..." of the given length: no blanks, no '#', so every cell shows where it went.
std::string letters(std::size_t length) {
  // The letters repeat after 26, so neighbouring cells differ and a shift by one cell shows up.
  // letters(100) ends in 'v', as 99 % 26 is 21.
  std::string s;
  for (std::size_t i = 0; i < length; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

// Brings the output column of a redirected output to `col` by writing col - 1 bytes
// from column 1, then drops those bytes so that only what follows is looked at.
void set_output_column(TextOutput& out, int col) {
  // The ASSERT macros return without a value on failure, so this helper has to be void. The start
  // in column 1 matters because the count below is taken from there.
  ASSERT_EQ(out.column(), 1);
  // Text that starts in column 1 gets no line end first, however long it is, so one print reaches
  // even column 101 with 100 bytes. For column 1 the text is empty.
  out.print_text(std::string(static_cast<std::size_t>(col - 1), 'x'));
  ASSERT_EQ(out.column(), col);
  // Clearing the collected bytes leaves the output column as it is; the tests rely on the two
  // being independent.
  out.stdout_bytes().clear();
}

// ---------------------------------------------------------------------------
// The fit rule
// ---------------------------------------------------------------------------

struct FitCase {
  const char* what;
  int col;              // column before the item
  std::size_t length;   // item length
  bool line_end_first;  // whether the item starts on a new line
  int end_row;          // cursor after print_text, on the display, from row 3
  // 81 stands for a full row whose wrap is still to come: the cursor stays on that row until
  // something more is printed.
  int end_col;
};

// Worked out for W = 80: the item fits when it is at most 255 long and col - 1 + L <= 80.
const std::vector<FitCase>& fit_cases() {
  // An item that does not fit gets a line end first unless the cursor is already in column 1. 22
  // from column 60 give 59 + 22 = 81, so they start on row 4 and end at column 23. 81 from column
  // 1 do not fit either, but just flow on to row 4, column 2. 255 are 3 * 80 + 15, which from row
  // 3 ends on row 6, column 16.
  static const std::vector<FitCase> cases = {
      {"80 from column 1 fit exactly", 1, 80, false, 3, 81},
      {"81 from column 1 wrap with no line end first", 1, 81, false, 4, 2},
      {"1 in column 80 fits exactly", 80, 1, false, 3, 81},
      {"2 in column 80 go to the next row", 80, 2, true, 4, 3},
      {"79 from column 2 fit exactly", 2, 79, false, 3, 81},
      {"80 from column 2 go to the next row", 2, 80, true, 4, 81},
      {"21 from column 60 fit exactly", 60, 21, false, 3, 81},
      {"22 from column 60 go to the next row", 60, 22, true, 4, 23},
      {"30 from column 60 go to the next row", 60, 30, true, 4, 31},
      {"empty text in column 1", 1, 0, false, 3, 1},
      {"empty text in column 45", 45, 0, false, 3, 45},
      {"empty text past the right edge fits", 81, 0, false, 3, 81},
      {"1 past the right edge goes to the next row", 81, 1, true, 4, 2},
      {"100 from column 1 fill the row and 20 of the next", 1, 100, false, 4, 21},
      {"255 from column 1: three rows and 15", 1, 255, false, 6, 16},
      {"256 from column 1: three rows and 16", 1, 256, false, 6, 17},
      {"255 from column 2: line end, three rows and 15", 2, 255, true, 7, 16},
      {"256 from column 2: line end, three rows and 16", 2, 256, true, 7, 17},
  };
  return cases;
}

// Runs the table on the display, with a new screen for each case so that no cursor or scroll count
// carries over.
TEST(TextOutputTest, FitRuleOnTheDisplay) {
  for (const FitCase& c : fit_cases()) {
    SCOPED_TRACE(c.what);
    Screen screen;
    TextOutput out(screen);
    // The letters contain no '#', so a cell wrongly written or wrongly blanked stands out against
    // the fill.
    fill_text_area(screen, '#');
    // Column 81 is a valid position here: it is where a print that fills the row leaves the
    // cursor.
    screen.set_cursor(3, c.col);
    const std::string text = letters(c.length);
    out.print_text(text);

    Rows expected = filled_rows('#');
    // With a line end first, the text starts at row 4, column 1, and row 3 keeps its '#' to the
    // right of the old cursor: a line end moves the cursor without erasing.
    if (c.line_end_first) {
      place_flowing(expected, 4, 1, text);
    } else {
      place_flowing(expected, 3, c.col, text);
    }
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), c.end_row);
    EXPECT_EQ(screen.col(), c.end_col);
    // The longest case, 256 from column 2, ends on row 7, far above the last text row, so a scroll
    // here would be an error.
    EXPECT_EQ(screen.scroll_count(), 0u);
    EXPECT_TRUE(out.stdout_bytes().empty());
  }
}

// print_line is print_text and one line end, wherever print_text left the cursor.
TEST(TextOutputTest, PrintLineEndsTheLineAfterTheFitRule) {
  for (const FitCase& c : fit_cases()) {
    SCOPED_TRACE(c.what);
    Screen screen;
    TextOutput out(screen);
    fill_text_area(screen, '#');
    screen.set_cursor(3, c.col);
    const std::string text = letters(c.length);
    out.print_line(text);

    Rows expected = filled_rows('#');
    // The text lands in the same cells as with print_text; the added line end changes the cursor
    // and no cell.
    place_flowing(expected, c.line_end_first ? 4 : 3, c.line_end_first ? 1 : c.col, text);
    expect_screen(screen, expected);
    // This also holds when the text filled the row. 80 from column 1 leave the cursor at row 3,
    // column 81, and the line end takes it to row 4, not 5, so the wrap still to come does not add
    // a row.
    EXPECT_EQ(screen.row(), c.end_row + 1);
    EXPECT_EQ(screen.col(), 1);
  }
}

// Redirected, the fit rule reads the output column, and nothing wraps: the bytes go out
// as they are, with CR LF for the line end made first.
TEST(TextOutputTest, FitRuleOnRedirectedOutput) {
  // Copied because the table is a shared static and the cases added below suit redirected output
  // alone. Their end_row and end_col are zero since this test does not read them.
  std::vector<FitCase> cases = fit_cases();
  // The output column is not bounded by the width.
  cases.push_back({"empty text in output column 101", 101, 0, false, 0, 0});
  // 100 + 1 is above 80, so a line end comes first, while the empty text in the same column gets
  // none.
  cases.push_back({"1 in output column 101 goes to the next line", 101, 1, true, 0, 0});
  // Too long to fit, yet already in column 1, so no line end is made and the output column runs on
  // to 301.
  cases.push_back({"300 from column 1, no line end", 1, 300, false, 0, 0});
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    TextOutput out(screen, StandardOutput::kRedirected);
    set_output_column(out, c.col);
    const std::string text = letters(c.length);
    out.print_text(text);
    const std::string expected = (c.line_end_first ? "\r\n" : "") + text;
    EXPECT_EQ(out.stdout_bytes(), expected);
    // The column grows by the full length with no wrap at 80: 81 from column 1 end in column 82,
    // where the display would show row 4, column 2. After a line end the count starts again from
    // 1.
    const int start = c.line_end_first ? 1 : c.col;
    EXPECT_EQ(out.column(), start + static_cast<int>(c.length));

    out.stdout_bytes().clear();
    // The column may be far past 80 by now, but an empty item adds no line end of its own, so
    // exactly one CR LF is expected.
    out.print_line("");
    EXPECT_EQ(out.stdout_bytes(), "\r\n");
    EXPECT_EQ(out.column(), 1);
  }
}

// A print that wraps past the bottom of the text area has to scroll in the middle of the text and
// then carry on in the new row 24.
TEST(TextOutputTest, LongTextWrapsAndScrollsFromRow24) {
  Screen screen;
  TextOutput out(screen);
  for (int r = 1; r <= kTextRows; ++r) {
    screen.set_cursor(r, 1);
    // Row 1 is filled with 'A' and row 24 with 'X', so the letter tells where a row came from.
    // Filling row 24 up to its last column must not scroll by itself, as the count at the end is 1
    // for the whole test.
    screen.put_run(std::string(kWidth, static_cast<char>('A' + r - 1)));
  }
  screen.set_cursor(24, 1);
  // 80 characters fill row 24, the 81st forces the scroll, and the remaining 20 leave the cursor
  // in column 21.
  const std::string text = letters(100);
  out.print_text(text);

  // The first 80 characters filled row 24, which then moved up to row 23.
  Rows expected = blank_rows();
  // After one scroll row r shows what stood on row r + 1, hence 'A' + r: 'B' on row 1 and 'W' on
  // row 22. The 'X' row was overwritten by the text before it moved up to row 23.
  for (int r = 1; r <= 22; ++r)
    place(expected, r, 1, std::string(kWidth, static_cast<char>('A' + r)));
  place(expected, 23, 1, text.substr(0, 80));
  place(expected, 24, 1, text.substr(80));
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 21);
  EXPECT_EQ(screen.scroll_count(), 1u);
}

// Here the scroll comes from the line end of the fit rule, before any character of the item is
// written.
TEST(TextOutputTest, ThirtyCharactersAtColumn60OnRow24ScrollFirst) {
  Screen screen;
  TextOutput out(screen);
  screen.set_label_row(true);
  screen.set_cursor(24, 1);
  out.print_text(std::string(59, '-'));
  // The dashes leave the cursor in column 60, and 59 + 30 = 89 does not fit. The line end on row
  // 24 moves the dashes to row 23, and the item starts in column 1.
  out.print_text(letters(30));

  Rows expected = blank_rows();
  place(expected, 23, 1, std::string(59, '-'));
  place(expected, 24, 1, letters(30));
  // Rows are indexed from 0 here, so this is the bottom row of the screen. The key labels stay
  // there while the text area above scrolls.
  expected[kRows - 1] = label_row_text();
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 31);
}

// ---------------------------------------------------------------------------
// print_text and print_line around the right edge
// ---------------------------------------------------------------------------

TEST(TextOutputTest, EightyCharactersThenOneCharacter) {
  Screen screen;
  TextOutput out(screen);
  out.print_text(std::string(80, '='));
  EXPECT_EQ(screen.row(), 1);
  // The row is full but the cursor has not moved on; the next two prints depend on this state.
  EXPECT_EQ(screen.col(), 81);

  // Empty text fits even here, as 80 + 0 is not above 80, so it must not set off the wrap.
  out.print_text("");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 81);

  // 80 + 1 does not fit, so one line end comes first. "Y" lands on row 2 and not on row 3: the
  // line end replaces the wrap instead of adding to it.
  out.print_text("Y");
  Rows expected = blank_rows();
  place(expected, 1, 1, std::string(80, '='));
  place(expected, 2, 1, "Y");
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.col(), 2);
}

// If a full row wrapped at once, the line end after it would leave an empty row between the two
// lines.
TEST(TextOutputTest, PrintLineOfEightyCharactersUsesOneRow) {
  Screen screen;
  TextOutput out(screen);
  out.print_line(std::string(80, '='));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.col(), 1);
  // Starts in column 1 of row 2 and fills it, so "N" must come out on row 3.
  out.print_line(std::string(80, '+'));
  out.print_text("N");

  Rows expected = blank_rows();
  place(expected, 1, 1, std::string(80, '='));
  place(expected, 2, 1, std::string(80, '+'));
  place(expected, 3, 1, "N");
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.col(), 2);
}

// An empty line moves down one row and writes no cell, whatever column it starts from.
TEST(TextOutputTest, EmptyLinesAreBareLineEnds) {
  struct EmptyLineCase {
    int col;
    int end_row;
  };
  // Column 81 is the special case: the full row and the line end together still make one step,
  // from row 5 to row 6.
  const std::vector<EmptyLineCase> cases = {{1, 6}, {40, 6}, {80, 6}, {81, 6}};
  for (const EmptyLineCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from column " << c.col);
    Screen screen;
    TextOutput out(screen);
    fill_text_area(screen, '#');
    screen.set_cursor(5, c.col);
    out.print_line("");
    // The '#' to the right of the cursor must survive, since a line end does not blank the rest of
    // the row.
    expect_screen(screen, filled_rows('#'));
    EXPECT_EQ(screen.row(), c.end_row);
    EXPECT_EQ(screen.col(), 1);
  }
}

// Codes 10 and 13 inside a printed text count in the item's length and end the line.
TEST(TextOutputTest, LineEndCodesInsideText) {
  struct CodeCase {
    const char* what;
    int col;
    std::string text;
    // The pieces between line end codes, with the row each one lands on. A piece on row 3 starts
    // at col, and one on a later row starts in column 1.
    std::vector<std::pair<int, std::string>> rows_from_col;  // (row, text) from the start col
    int end_row;
    int end_col;
    std::string bytes;  // redirected, from the same output column
    int out_col;
  };
  // Codes 10 and 13 each end the line on their own, so "\r\n" from column 10 goes down two rows
  // and comes out redirected as two CR LF pairs. The fit rule measures the whole text with its
  // codes: "A\rB" in column 79 gives 78 + 3 = 81 and moves down, though "A" alone would have
  // fitted.
  const std::vector<CodeCase> cases = {
      {"carriage return in a fitting text",
       1,
       "AB\rCD",
       {{3, "AB"}, {4, "CD"}},
       4,
       3,
       "AB\r\nCD",
       3},
      {"line feed in a fitting text", 1, "AB\nCD", {{3, "AB"}, {4, "CD"}}, 4, 3, "AB\r\nCD", 3},
      {"carriage return and line feed make two line ends", 10, "\r\n", {}, 5, 1, "\r\n\r\n", 1},
      // 78 + 3 > 80: the line end of the fit rule comes before the text's own.
      {"three-code text in column 79 does not fit",
       79,
       "A\rB",
       {{4, "A"}, {5, "B"}},
       5,
       2,
       "\r\nA\r\nB",
       2},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Screen screen;
      TextOutput out(screen);
      fill_text_area(screen, '#');
      screen.set_cursor(3, c.col);
      out.print_text(c.text);
      Rows expected = filled_rows('#');
      for (const auto& [row, text] : c.rows_from_col) {
        // A line end returns to column 1, so the starting column applies to row 3 alone.
        place(expected, row, row == 3 ? c.col : 1, text);
      }
      expect_screen(screen, expected);
      EXPECT_EQ(screen.row(), c.end_row);
      EXPECT_EQ(screen.col(), c.end_col);
    }
    {
      // The same case again with bytes instead of cells, on a fresh screen and output so that the
      // display run has no part in the result.
      Screen screen;
      TextOutput out(screen, StandardOutput::kRedirected);
      set_output_column(out, c.col);
      out.print_text(c.text);
      EXPECT_EQ(out.stdout_bytes(), c.bytes);
      EXPECT_EQ(out.column(), c.out_col);
    }
  }
}

// A number's text ends in a blank and starts with a blank or a minus sign. Those positions count
// in the fit rule just as the digits do.
TEST(TextOutputTest, PrintNumberAppliesTheFitRuleToTheWholeNumberText) {
  struct NumberCase {
    int col;
    float value;
    std::string text;
    // Where the first character of the number's text lands, which may be its leading blank.
    int text_row;
    int text_col;
    int end_row;
    int end_col;
  };
  // From column 81 nothing but empty text fits, so -1 starts on row 4 and its three characters
  // leave the cursor in column 4.
  const std::vector<NumberCase> cases = {
      {1, 1.0f, " 1 ", 3, 1, 3, 4},      {78, 1.0f, " 1 ", 3, 78, 3, 81},  // 77 + 3 = 80 fits
      {79, 1.0f, " 1 ", 4, 1, 4, 4},                                       // 78 + 3 = 81 does not
      {77, 10.0f, " 10 ", 3, 77, 3, 81},                                   // 76 + 4 = 80
      {78, 10.0f, " 10 ", 4, 1, 4, 5},   {81, -1.0f, "-1 ", 4, 1, 4, 4},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " from column " << c.col);
    Screen screen;
    TextOutput out(screen);
    fill_text_area(screen, '#');
    screen.set_cursor(3, c.col);
    out.print_number(c.value);
    Rows expected = filled_rows('#');
    // The fill of '#' makes the blanks around the digits visible: they have to overwrite their
    // cells, not just be skipped.
    place(expected, c.text_row, c.text_col, c.text);
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), c.end_row);
    EXPECT_EQ(screen.col(), c.end_col);
  }
}

// ---------------------------------------------------------------------------
// tab_to
// ---------------------------------------------------------------------------

struct TabCase {
  int col;
  // Covers the whole 16-bit range, so negative and very large values need a defined target as
  // well.
  std::int16_t n;
  bool line_end;  // a line end comes first
  int blanks;     // blanks written after it (or from col when there is no line end)
  int end_col;
};

// With p = col - 1 and t = (n - 1) mod 80, or t = 0 when n is below 1, the target is column t + 1.
// If p is above t a line end comes first and t blanks follow; otherwise t - p blanks are written.
// From column 30, tab_to 25 has p = 29 and t = 24, so a line end and 24 blanks. From column 24 it
// needs one blank, and from column 25 none.
const std::vector<TabCase>& tab_cases() {
  // clang-format off
  static const std::vector<TabCase> cases = {
      {1, 25, false, 24, 25},
      {25, 25, false, 0, 25},
      {30, 25, true, 24, 25},
      {24, 25, false, 1, 25},
      {1, 0, false, 0, 1},
      {1, 1, false, 0, 1},
      {1, 81, false, 0, 1},
      {10, 0, true, 0, 1},
      {10, 1, true, 0, 1},
      {10, 81, true, 0, 1},
      {2, 1, true, 0, 1},
      {10, -5, true, 0, 1},
      {1, -5, false, 0, 1},
      {1, -32768, false, 0, 1},
      {40, -32768, true, 0, 1},
      {1, 80, false, 79, 80},
      {79, 80, false, 1, 80},
      {80, 80, false, 0, 80},
      {1, 160, false, 79, 80},    // t = 159 mod 80 = 79
      {5, 85, false, 0, 5},       // t = 84 mod 80 = 4
      {5, 90, false, 5, 10},      // t = 89 mod 80 = 9
      {2, 161, true, 0, 1},       // t = 160 mod 80 = 0
      {10, 240, false, 70, 80},   // t = 239 mod 80 = 79
      {1, 32767, false, 46, 47},  // t = 32766 mod 80 = 46
      {50, 32767, true, 46, 47},
      {47, 32767, false, 0, 47},
      {81, 80, true, 79, 80},     // past the right edge p = 80, above every target
      {81, 1, true, 0, 1},
      {81, 81, true, 0, 1},
      {81, 25, true, 24, 25},
  };
  // clang-format on
  return cases;
}

// Names the case by its two inputs, for the failure messages of both tests that run the table.
std::string tab_trace(const TabCase& c) {
  return "tab_to " + std::to_string(c.n) + " from column " + std::to_string(c.col);
}

// The blanks overwrite the cells: the text area starts full of '#'.
TEST(TextOutputTest, TabToOnTheDisplay) {
  for (const TabCase& c : tab_cases()) {
    SCOPED_TRACE(tab_trace(c));
    Screen screen;
    TextOutput out(screen);
    fill_text_area(screen, '#');
    screen.set_cursor(3, c.col);
    out.tab_to(c.n);

    Rows expected = filled_rows('#');
    const int row = c.line_end ? 4 : 3;
    // With no blanks to write, the expected screen stays full of '#'. That shows a line end before
    // the blanks erases nothing either.
    place(expected, row, c.line_end ? 1 : c.col,
          std::string(static_cast<std::size_t>(c.blanks), ' '));
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), row);
    // The target is at most column 80, so tab_to never leaves the cursor at 81.
    EXPECT_EQ(screen.col(), c.end_col);
  }
}

// The target is still taken modulo 80, but the current column is used as it stands, even past the
// width.
TEST(TextOutputTest, TabToOnRedirectedOutputReadsTheOutputColumn) {
  std::vector<TabCase> cases = tab_cases();
  // p = 100 is above t = 49, so a line end and 49 blanks come out. If the output column were
  // reduced to the width as well, p would be 20 and 29 blanks would do with no line end.
  cases.push_back({101, 50, true, 49, 50});
  cases.push_back({101, 1, true, 0, 1});
  for (const TabCase& c : cases) {
    SCOPED_TRACE(tab_trace(c));
    Screen screen;
    TextOutput out(screen, StandardOutput::kRedirected);
    set_output_column(out, c.col);
    out.tab_to(c.n);
    const std::string expected =
        (c.line_end ? "\r\n" : "") + std::string(static_cast<std::size_t>(c.blanks), ' ');
    EXPECT_EQ(out.stdout_bytes(), expected);
    EXPECT_EQ(out.column(), c.end_col);
  }
}

// A program's "tab_to, empty print, text": nothing is pending after the blanks.
TEST(TextOutputTest, TextAfterTabToStartsInTheTargetColumn) {
  Screen screen;
  TextOutput out(screen);
  fill_text_area(screen, '#');
  screen.set_cursor(3, 30);
  // The cursor stands past column 25, so this goes to row 4 and writes 24 blanks there.
  out.tab_to(25);
  out.print_text("");
  out.print_line("MARTINI");
  // print_line left the cursor in column 1 of row 5, so this time the blanks are enough and no
  // line end is made.
  out.tab_to(25);
  out.print_text("");
  // Six characters from column 25 leave the cursor in column 31.
  out.print_text("GIBSON");

  Rows expected = filled_rows('#');
  place(expected, 4, 1, std::string(24, ' ') + "MARTINI");
  place(expected, 5, 1, std::string(24, ' ') + "GIBSON");
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 5);
  EXPECT_EQ(screen.col(), 31);
}

// The line end that tab_to makes when it has to go back scrolls like any other one on row 24, and
// the key labels stay in place.
TEST(TextOutputTest, TabToBackwardsOnRow24Scrolls) {
  Screen screen;
  TextOutput out(screen);
  screen.set_label_row(true);
  screen.set_cursor(24, 1);
  out.print_text(std::string(29, '-'));
  // The dashes end with the cursor in column 30. 29 is above 24, so the line end scrolls them up
  // to row 23 before the blanks are written.
  out.tab_to(25);
  out.print_text("X");

  Rows expected = blank_rows();
  place(expected, 23, 1, std::string(29, '-'));
  // The 24 blanks from tab_to cannot be told from the empty row, so placing the "X" is enough.
  place(expected, 24, 25, "X");
  expected[kRows - 1] = label_row_text();
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 26);
  EXPECT_EQ(screen.scroll_count(), 1u);
}

// ---------------------------------------------------------------------------
// clear_screen
// ---------------------------------------------------------------------------

TEST(TextOutputTest, ClearScreenAfterScrolling) {
  // Run with and without the key labels, because clear_screen blanks the text area but must leave
  // the label row showing.
  for (bool labels : {false, true}) {
    SCOPED_TRACE(labels ? "key-label row on" : "key-label row off");
    Screen screen;
    TextOutput out(screen);
    if (labels) screen.set_label_row(true);
    fill_text_area(screen, '#');
    screen.set_cursor(24, 70);
    // 69 + 40 does not fit, so this line scrolls twice, once before the letters and once after
    // them. "tail" then adds a third scroll.
    out.print_line(letters(40));
    out.print_line("tail");
    // Makes sure the screen really has scrolled, as the test is about clearing in that state.
    ASSERT_EQ(screen.scroll_count(), 3u);

    out.clear_screen();
    Rows expected = blank_rows();
    if (labels) expected[kRows - 1] = label_row_text();
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.col(), 1);
    EXPECT_EQ(screen.clear_count(), 1u);

    out.print_text("top");
    // Printing has to start again at row 1, column 1, with nothing left over from the rows that
    // had scrolled.
    place(expected, 1, 1, "top");
    expect_screen(screen, expected);
  }
}

// ---------------------------------------------------------------------------
// Redirected output
// ---------------------------------------------------------------------------

TEST(TextOutputTest, RedirectedInnerStepsWriteCrLf) {
  // Calls the character and line end steps directly, without the fit rule, and follows the output
  // column after them.
  Screen screen;
  TextOutput out(screen, StandardOutput::kRedirected);
  out.put_char('A');
  out.put_char('B');
  EXPECT_EQ(out.column(), 3);
  // 13 alone already writes CR LF and returns to column 1; 10 below does the same, so neither goes
  // out as a single byte.
  out.put_char(13);
  EXPECT_EQ(out.column(), 1);
  out.put_char('C');
  out.put_char(10);
  EXPECT_EQ(out.column(), 1);
  out.put_char(' ');
  // A byte above 127 goes out unchanged and takes one column like any other character.
  out.put_char(0xFF);
  EXPECT_EQ(out.column(), 3);
  out.end_line();
  EXPECT_EQ(out.column(), 1);
  // Already in column 1, yet a second CR LF must appear: end_line does not skip an empty line.
  out.end_line();
  EXPECT_EQ(out.stdout_bytes(), "AB\r\nC\r\n \xFF\r\n\r\n");
}

// Redirected, every print operation leaves the display alone: cells, cursor, no scrolling.
TEST(TextOutputTest, RedirectedPrintsLeaveTheDisplayAlone) {
  Screen screen;
  TextOutput out(screen, StandardOutput::kRedirected);
  screen.set_label_row(true);
  fill_text_area(screen, '#');
  // On row 24 a line end that reached the display by mistake would scroll and be counted, so this
  // position makes such an error visible.
  screen.set_cursor(24, 13);

  out.print_text("hello");
  out.tab_to(30);
  out.print_number(7.0f);
  out.print_line(letters(120));
  // More line ends than the text area has rows, enough to push out all its content if they acted
  // on the display.
  for (int i = 0; i < 30; ++i) out.print_line("");
  out.put_char('z');
  out.put_char(13);
  out.put_char(10);
  out.end_line();

  Rows expected = filled_rows('#');
  expected[kRows - 1] = label_row_text();
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 13);
  EXPECT_EQ(screen.scroll_count(), 0u);
  EXPECT_EQ(screen.clear_count(), 0u);
  // Shows that the prints did go somewhere, so the unchanged display is not the result of doing
  // nothing.
  EXPECT_FALSE(out.stdout_bytes().empty());
}

// clear_screen still blanks the display, writes no byte, and is no line end for the
// output column.
TEST(TextOutputTest, RedirectedClearScreenActsOnTheDisplayOnly) {
  Screen screen;
  TextOutput out(screen, StandardOutput::kRedirected);
  fill_text_area(screen, '#');
  // Set away from the top left corner, so that the checks after clear_screen prove the cursor
  // moved.
  screen.set_cursor(9, 40);
  out.print_text("ABC");
  out.clear_screen();

  expect_screen(screen, blank_rows());
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 1);
  EXPECT_EQ(out.stdout_bytes(), "ABC");
  // The three bytes are still on the current output line, so the column stays at 4 while the
  // display cursor goes to column 1.
  EXPECT_EQ(out.column(), 4);

  out.print_text("D");
  // "D" took the column to 5, so five blanks reach column 10. Had clear_screen reset the column,
  // "D" would have left it at 2 and eight blanks would follow.
  out.tab_to(10);
  EXPECT_EQ(out.stdout_bytes(), "ABCD     ");
  EXPECT_EQ(out.column(), 10);
  expect_screen(screen, blank_rows());
}

// ---------------------------------------------------------------------------
// Screens of the programs
// ---------------------------------------------------------------------------

const std::vector<std::string>& menu_labels() {
  // The order is the numbering of the menu: entry n is found at index n - 1.
  static const std::vector<std::string> labels = {
      "BAR EQUIPMENT",           "FROZEN DAZIDO",
      "POLYNESIAN DAZIDO",       "NON-ALCOHOLIC DAZIDO",
      "MARTINIS and MANHATTANS", "CHAMPAGNE and WINE DAZIDO",
      "COFFEE DAZIDO",           "Exit Program",
  };
  return labels;
}

// The main menu up to its eight entry lines.
void draw_menu_entries(TextOutput& out) {
  // Clearing first puts the cursor at row 1, column 1. The two titles take rows 1 and 2 and the
  // empty lines rows 3 and 4, so the entries begin on row 5.
  out.clear_screen();
  out.tab_to(27);
  out.print_line("ZORVENTAL-QUIMBERASKE");
  out.tab_to(27);
  out.print_line(".....................");
  out.print_line("");
  out.print_line("");
  for (int n = 1; n <= 8; ++n) {
    out.print_text("  ");
    // The number brings its own blanks: after the two written above, " 1 " covers columns 3 to 5.
    // The digit is therefore in column 4, the dot in column 6 and the label in column 8.
    out.print_number(static_cast<float>(n));
    out.print_text(". ");
    out.print_line(menu_labels()[static_cast<std::size_t>(n - 1)]);
  }
}

// Checks the menu cell by cell, at positions worked out apart from the print calls that draw it.
TEST(TextOutputTest, MainMenuLayoutOnTheDisplay) {
  Screen screen;
  TextOutput out(screen);
  // Old content on the screen shows that clear_screen really blanks the cells that the menu does
  // not write.
  fill_text_area(screen, '#');
  draw_menu_entries(out);
  out.print_line("");
  out.print_line("");

  Rows expected = blank_rows();
  place(expected, 1, 27, "ZORVENTAL-QUIMBERASKE");
  place(expected, 2, 27, ".....................");
  for (int n = 1; n <= 8; ++n) {
    // Entries 1 to 8 stand on rows 5 to 12. The cursor is then on row 13, and the two empty lines
    // take it to row 15.
    const int row = 4 + n;
    place(expected, row, 4, std::string(1, static_cast<char>('0' + n)));
    place(expected, row, 6, ".");
    place(expected, row, 8, menu_labels()[static_cast<std::size_t>(n - 1)]);
  }
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 15);
  EXPECT_EQ(screen.col(), 1);
  EXPECT_EQ(screen.scroll_count(), 0u);
}

// The same drawing calls, redirected, have to give the menu as plain lines, with tab_to written
// out as blanks.
TEST(TextOutputTest, MainMenuTranscriptOnRedirectedOutput) {
  Screen screen;
  TextOutput out(screen, StandardOutput::kRedirected);
  fill_text_area(screen, '#');
  draw_menu_entries(out);

  // No byte comes from clear_screen, so the transcript opens with the 26 blanks that lead to
  // column 27.
  const std::string expected = std::string(26, ' ') + "ZORVENTAL-QUIMBERASKE\r\n" +
                               std::string(26, ' ') + ".....................\r\n" +
                               "\r\n"
                               "\r\n"
                               "   1 . BAR EQUIPMENT\r\n"
                               "   2 . FROZEN DAZIDO\r\n"
                               "   3 . POLYNESIAN DAZIDO\r\n"
                               "   4 . NON-ALCOHOLIC DAZIDO\r\n"
                               "   5 . MARTINIS and MANHATTANS\r\n"
                               "   6 . CHAMPAGNE and WINE DAZIDO\r\n"
                               "   7 . COFFEE DAZIDO\r\n"
                               "   8 . Exit Program\r\n";
  EXPECT_EQ(out.stdout_bytes(), expected);
  EXPECT_EQ(out.column(), 1);
  // Only clear_screen touched the display.
  expect_screen(screen, blank_rows());
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 1);
}

// Lines that end short of the last column: "tab_to c, empty print, text".
TEST(TextOutputTest, CatalogueLinesEndInColumn76) {
  struct LineCase {
    std::int16_t tab;
    std::string text;
  };
  // The first text has 67 characters from column 10 and the second 52 from column 25. Both give 76
  // columns in use, so they fit on the row and the cursor stops in column 77.
  const std::vector<LineCase> cases = {
      {10, "(Cocktail Glass for straight up.Rocks Glass w/ice for on the rocks)"},
      {25, "Splash 1/2 oz.Green Cream De Menthe on whipped cream"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.text);
    Screen screen;
    TextOutput out(screen);
    screen.set_cursor(4, 1);
    out.tab_to(c.tab);
    out.print_text("");
    out.print_text(c.text);
    Rows expected = blank_rows();
    place(expected, 4, c.tab, c.text);
    expect_screen(screen, expected);
    EXPECT_EQ(screen.row(), 4);
    EXPECT_EQ(screen.col(), 77);
    // Reads the last character straight from its cell as well, to pin down column 76 without going
    // through the expected rows.
    EXPECT_EQ(screen.cell(4, 76).ch, static_cast<std::uint8_t>(c.text.back()));
  }
}

// The longest list fills rows 1 to 24; the line end after the typed selection then
// scrolls the title off while row 25 stays blank.
TEST(TextOutputTest, MartiniListFillsTheTextAreaThenScrollsOnce) {
  // Sixteen entries, which take rows 6 to 21. The count matters: one more or one fewer would move
  // the prompt off row 24.
  const std::vector<std::string> list = {
      " 1) MARTINI",
      " 2) DRY MARTINI",
      " 3) EXTRA DRY MARTINI",
      " 4) VODKA MARTINI",
      " 5) ROBROY",
      " 6) DRY ROBROY",
      " 7) PERFECT ROBROY",
      " 8) MANHATTEN",
      " 9) DRY MANHATTEN",
      "10) PERFECT MANHATTEN",
      "11) BOURBON MANHATTEN",
      "12) DRY BOURBON MANHATTEN",
      "13) PERFECT BOURBON MANHATTEN",
      "14) SOUTHERN COMFORT MANHATTEN",
      "15) GIBSON",
      "16) OLD FASHIONED",
  };
  const std::string glass = "(Cocktail Glass for straight up.Rocks Glass w/ice for on the rocks)";
  const std::string prompt = "Make a selection and press ENTER for ingredients? ";

  Screen screen;
  TextOutput out(screen);
  fill_text_area(screen, '#');
  out.clear_screen();
  out.tab_to(26);
  out.print_line("MARTINIS and MANHATTANS");
  out.tab_to(26);
  out.print_line(".......................");
  out.print_line("");
  out.tab_to(10);
  out.print_text("");
  // From column 10 this ends in column 76, so it uses row 4 alone and does not push the list down.
  out.print_line(glass);
  out.print_line("");
  for (const std::string& line : list) out.print_line(line);
  out.print_line("99) Return To Main Menu");
  out.print_line("");
  // The return line is on row 22 and the empty line on row 23, so the prompt starts on the last
  // text row without any scroll so far.
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 1);

  // The prompt goes out character by character, then the typed 8 and the line end.
  for (char ch : prompt + "8") out.put_char(static_cast<std::uint8_t>(ch));

  Rows expected = blank_rows();
  place(expected, 1, 26, "MARTINIS and MANHATTANS");
  place(expected, 2, 26, ".......................");
  place(expected, 4, 10, glass);
  for (std::size_t i = 0; i < list.size(); ++i)
    place(expected, 6 + static_cast<int>(i), 1, list[i]);
  place(expected, 22, 1, "99) Return To Main Menu");
  // The prompt and the 8 make 51 characters, well short of the row's 80, so nothing wraps and the
  // scroll count is still 0.
  place(expected, 24, 1, prompt + "8");
  expect_screen(screen, expected);
  EXPECT_EQ(screen.scroll_count(), 0u);

  // The cursor is on row 24, so this line end is what scrolls the title off.
  out.end_line();
  expected.erase(expected.begin());
  // Erasing the first row moved the rest up by one, bottom row included. The blank row goes in at
  // index 23, which makes it row 24 and pushes the old row 25 back to its place.
  expected.insert(expected.begin() + kTextRows - 1, std::string(kWidth, ' '));
  expect_screen(screen, expected);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 1);
  EXPECT_EQ(screen.scroll_count(), 1u);
}

}  // namespace
}  // namespace console::core
