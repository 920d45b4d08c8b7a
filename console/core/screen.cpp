// The cell model: where characters land, how lines end and how the text area scrolls.
#include "console/core/screen.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace console::core {

// Glyphs land in one row-major array at a shared cursor, by two paths. Print operations wrap and
// scroll within rows 1 to 24, while console output can step on to row 25 and then moves the whole
// array up. Each kind of scroll has its own counter, since the two move different rows.
Screen::Screen() = default;

void Screen::set_cursor(int row, int col) {
  row_ = std::clamp(row, 1, kTextRows);
  col_ = std::clamp(col, 1, kWidth + 1);
}

void Screen::put_char(std::uint8_t c) {
  if (c == 10 || c == 13) {
    end_line();
    return;
  }
  put_glyph(c);
}

void Screen::put_glyph(std::uint8_t c) {
  // The wrap waits for the next glyph: one stored in column 80 leaves col_ at 81, so filling row
  // 24 scrolls nothing yet.
  if (col_ > kWidth) end_line();
  cells_[index(row_, col_)] = Cell{c, kNormalAttr};
  ++col_;
}

void Screen::put_run(std::string_view s) {
  assert(col_ - 1 + static_cast<int>(s.size()) <= kWidth);
  Cell* out = &cells_[index(row_, col_)];
  for (char ch : s) *out++ = Cell{static_cast<std::uint8_t>(ch), kNormalAttr};
  col_ += static_cast<int>(s.size());
}

void Screen::end_line() {
  col_ = 1;
  if (row_ < kTextRows) {
    ++row_;
  } else {
    scroll_text_area();
  }
}

void Screen::scroll_text_area() {
  // Cells 80 to 1919 move to 0 to 1839; the forward copy may overlap because its destination
  // starts before its source.
  std::copy(cells_.begin() + kWidth, cells_.begin() + kTextRows * kWidth, cells_.begin());
  blank_row(kTextRows);
  ++scroll_count_;
}

void Screen::console_put(std::uint8_t c) {
  // From column 81 a return stays on the same row, so a return and line feed after a full row move
  // down just once.
  if (c == '\r') {
    col_ = 1;
    return;
  }
  if (c == '\n') {
    console_line_feed();
    return;
  }
  if (col_ > kWidth) {
    col_ = 1;
    console_line_feed();
  }
  cells_[index(row_, col_)] = Cell{c, kNormalAttr};
  ++col_;
}

void Screen::console_line_feed() {
  if (row_ < kRows) {
    ++row_;
    return;
  }
  std::copy(cells_.begin() + kWidth, cells_.end(), cells_.begin());
  blank_row(kRows);
  ++whole_scroll_count_;
}

void Screen::blank_row(int row) {
  std::fill_n(cells_.begin() + index(row, 1), kWidth, Cell{});
}

void Screen::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{});
  if (label_row_) draw_label_row();
  row_ = 1;
  col_ = 1;
  ++clear_count_;
}

void Screen::set_label_row(bool on) {
  label_row_ = on;
  if (on) {
    draw_label_row();
  } else {
    blank_row(kRows);
  }
}

// No key has a label text here, so each 8-column slot shows just its key number.
void Screen::draw_label_row() {
  blank_row(kRows);
  for (int key = 1; key <= kWidth / 8; ++key) {
    std::string number = std::to_string(key);
    // Key 2 starts at column 9; key 10 starts at 73 and takes 73 and 74.
    int col = (key - 1) * 8 + 1;
    for (char ch : number)
      cells_[index(kRows, col++)] = Cell{static_cast<std::uint8_t>(ch), kNormalAttr};
  }
}

}  // namespace console::core
