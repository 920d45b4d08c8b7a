// The cell model of the text display: 80 x 25 cells and the output cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace console::core {

inline constexpr int kWidth = 80;
inline constexpr int kRows = 25;
inline constexpr int kTextRows = 24;  // rows 1..24 take output and scroll; row 25 never does
inline constexpr std::uint8_t kNormalAttr = 0x07;  // light grey on black

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = kNormalAttr;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Rows and columns are 1-based. The print operations keep the cursor row inside the
// text area; only what the operating system's console output writes takes it to row 25.
// The column runs to kWidth + 1, which means "a character was just written in the last
// column and the line has not been continued yet".
class Screen {
 public:
  Screen();

  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  int row() const { return row_; }
  int col() const { return col_; }
  void set_cursor(int row, int col);

  // One character at the cursor: 10 and 13 end the line; anything else is
  // stored as a glyph, continuing on the next row past the right edge.
  void put_char(std::uint8_t c);
  // One character shown as its glyph whatever its code, continuing like put_char.
  void put_glyph(std::uint8_t c);
  // A run of glyphs that fits on the current row, stored in one pass.
  void put_run(std::string_view s);
  void end_line();
  // One byte of the operating system's console output (reports, "*Break*", the exit
  // pause line), as a teletype writes it: carriage return to column 1, line feed one row
  // down, anything else as a glyph; past the last row the whole screen moves up, row 25
  // with it.
  void console_put(std::uint8_t c);
  // Blanks the text area and row 25 (or redraws the key-label row there) and homes the cursor.
  void clear();

  bool label_row() const { return label_row_; }
  void set_label_row(bool on);

  // Counters that let a renderer replay what happened since it last looked.
  std::uint32_t scroll_count() const { return scroll_count_; }
  std::uint32_t clear_count() const { return clear_count_; }
  std::uint32_t whole_scroll_count() const { return whole_scroll_count_; }  // console output

 private:
  static int index(int row, int col) { return (row - 1) * kWidth + (col - 1); }
  void scroll_text_area();
  void console_line_feed();
  void blank_row(int row);
  void draw_label_row();

  std::array<Cell, kWidth * kRows> cells_{};
  int row_ = 1;
  int col_ = 1;
  bool label_row_ = false;
  std::uint32_t scroll_count_ = 0;
  std::uint32_t clear_count_ = 0;
  std::uint32_t whole_scroll_count_ = 0;
};

}  // namespace console::core
