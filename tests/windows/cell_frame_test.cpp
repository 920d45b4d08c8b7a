// The renderer's frames in a console's capabilities, read back into cells, give exactly the
// model's cells (as the glyphs of code page 437) and its cursor, through scrolling, echoes,
// erasing and a window smaller than the screen; and only the rows a frame changed are
// named for the console's cell calls, in runs.
#include "console/terminal/windows/cell_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "console/core/cp437.h"
#include "console/core/renderer.h"
#include "console/core/screen.h"
#include "console/core/text_output.h"

namespace {

using console::core::CursorShape;
using console::core::Renderer;
using console::core::Screen;
using console::core::TermCaps;
using console::core::TextOutput;
using console::terminal::windows::CellFrame;
using console::terminal::windows::console_caps;
using console::terminal::windows::CursorStyle;
using Rows = std::vector<CellFrame::Run>;

class Console {
 public:
  Console(int rows = 25, int cols = 80) : renderer_(caps_, true), cells_(rows, cols) {
    renderer_.set_raw_output(true);
    renderer_.resize(rows, cols);
  }
  void resize(int rows, int cols) {
    renderer_.resize(rows, cols);
    renderer_.invalidate();
    cells_.resize(rows, cols);
  }
  // One frame, as the display sends it while a key is awaited.
  Rows frame(const Screen& s, CursorShape shape = CursorShape::kUnderline) {
    std::string out;
    renderer_.draw(s, out);
    renderer_.place_cursor(s.row(), s.col(), out);
    renderer_.show_cursor(shape, out);
    cells_.feed(out);
    return cells_.take_changed();
  }
  CellFrame& cells() { return cells_; }

 private:
  TermCaps caps_ = console_caps();
  Renderer renderer_;
  CellFrame cells_;
};

// The console shows the model's rows from `top` and columns from `left` (1-based).
void expect_shows(const CellFrame& cells, const Screen& s, int top = 1, int left = 1) {
  for (int r = 0; r < cells.rows(); ++r) {
    std::u16string want;
    std::u16string got;
    for (int c = 0; c < cells.cols(); ++c) {
      want += static_cast<char16_t>(console::core::cp437_to_unicode(s.cell(top + r, left + c).ch));
      got += cells.cell(r, c);
    }
    ASSERT_EQ(got, want) << "row " << r + 1;
  }
}

void print_menu(TextOutput& out) {
  out.clear_screen();
  out.tab_to(27);
  out.print_line("ZORVENTAL-QUIMBERASKE");
  out.print_line("");
  for (int i = 1; i <= 8; ++i) {
    out.print_text("  ");
    out.print_number(static_cast<float>(i));
    out.print_line(". ENTRY");
  }
  out.print_text("Make a selection?");
}

TEST(CellFrame, AWholeScreenIsTheModelsCellsAndCursor) {
  Screen s;
  TextOutput out(s);
  print_menu(out);
  s.put_glyph(1);  // a glyph below 32: U+263A
  Console console;
  console.frame(s);
  expect_shows(console.cells(), s);
  EXPECT_EQ(console.cells().cell(10, 17), u'\u263A');
  EXPECT_EQ(console.cells().cursor_row(), s.row() - 1);
  EXPECT_EQ(console.cells().cursor_col(), s.col() - 1);
  EXPECT_TRUE(console.cells().cursor_visible());
  EXPECT_EQ(console.cells().cursor_style(), CursorStyle::kUnderline);
}

TEST(CellFrame, ScrollingTypingAndErasingStayExact) {
  Screen s;
  TextOutput out(s);
  Console console;
  out.clear_screen();
  for (int i = 0; i < 30; ++i) out.print_line("line " + std::to_string(i));  // scrolls
  console.frame(s);
  expect_shows(console.cells(), s);
  for (char c : std::string("12345")) s.put_glyph(static_cast<std::uint8_t>(c));
  console.frame(s, CursorShape::kBlock);
  expect_shows(console.cells(), s);
  EXPECT_EQ(console.cells().cursor_style(), CursorStyle::kBlock);
  // Erased back to the start, as Esc does.
  s.set_cursor(s.row(), s.col() - 5);
  for (int i = 0; i < 5; ++i) s.put_glyph(' ');
  s.set_cursor(s.row(), s.col() - 5);
  console.frame(s);
  expect_shows(console.cells(), s);
  EXPECT_EQ(console.cells().cursor_col(), s.col() - 1);
  // A text to the last column leaves the cursor past the edge: shown on the last column.
  out.print_line("");
  out.print_text(std::string(80, 'x'));
  console.frame(s);
  expect_shows(console.cells(), s);
  EXPECT_EQ(console.cells().cursor_col(), 79);
}

TEST(CellFrame, OnlyChangedRowsAreNamedInRuns) {
  Screen s;
  TextOutput out(s);
  print_menu(out);
  Console console;
  // What the window shows at first is not known: the first frame writes every row.
  EXPECT_EQ(console.frame(s), (Rows{{0, 24}}));
  s.set_cursor(1, 27);
  s.put_glyph('z');
  s.set_cursor(3, 5);
  s.put_glyph('z');
  s.set_cursor(4, 5);
  s.put_glyph('z');
  s.set_cursor(11, 18);
  EXPECT_EQ(console.frame(s), (Rows{{0, 0}, {2, 3}}));
  EXPECT_EQ(console.frame(s), Rows{}) << "nothing changed";
  s.put_glyph('5');
  EXPECT_EQ(console.frame(s), (Rows{{10, 10}}));
  s.set_cursor(3, 9);
  s.put_glyph('X');
  s.set_cursor(5, 9);
  s.put_glyph('Y');
  EXPECT_EQ(console.frame(s), (Rows{{2, 2}, {4, 4}}));
}

TEST(CellFrame, ASmallWindowShowsThePartThatHoldsTheCursor) {
  Screen s;
  TextOutput out(s);
  print_menu(out);
  Console console(12, 40);
  console.frame(s);
  // The cursor's row, 11, fits in 12 rows from the top; its column, 18, in 40.
  expect_shows(console.cells(), s, 1, 1);
  console.resize(25, 80);
  console.frame(s);
  expect_shows(console.cells(), s);
}

TEST(CellFrame, TheCursorsShapesAndTheBell) {
  CellFrame cells(25, 80);
  cells.feed(console_caps().civis);
  EXPECT_FALSE(cells.cursor_visible());
  cells.feed(console_caps().cnorm);
  EXPECT_TRUE(cells.cursor_visible());
  EXPECT_EQ(cells.cursor_style(), CursorStyle::kFound);
  cells.feed(console_caps().cursor_block);
  EXPECT_EQ(cells.cursor_style(), CursorStyle::kBlock);
  cells.feed(console_caps().cursor_underline);
  EXPECT_EQ(cells.cursor_style(), CursorStyle::kUnderline);
  cells.feed("\a\a");
  EXPECT_EQ(cells.take_bells(), 2);
  EXPECT_EQ(cells.take_bells(), 0);
  // A sequence split between frames is still one sequence.
  cells.feed("\x1b[3;");
  cells.feed("5H");
  EXPECT_EQ(cells.cursor_row(), 2);
  EXPECT_EQ(cells.cursor_col(), 4);
}

}  // namespace
