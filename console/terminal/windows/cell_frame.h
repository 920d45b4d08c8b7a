// The display's frames read back as the console's cells. A Windows console is written with
// its cell calls, not escape sequences; the renderer draws on it as on a terminal whose
// capabilities are `console_caps()`, and CellFrame takes each frame in that small language
// (cursor moves, erasing, the cursor's visibility and shape, the bell, UTF-8 glyphs, and a
// backspace, a carriage return and a line feed as plain steps) into a copy of the window's
// cells, and says which rows the frame changed, for one cell call per run of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/term_caps.h"

namespace console::terminal::windows {

// What the renderer may send to a console: no scrolling, no wrapping at the last column,
// absolute moves, and the cursor's shapes; nothing for the keypad or the mouse, which come
// as input records.
core::TermCaps console_caps();

enum class CursorStyle : std::uint8_t { kFound, kUnderline, kBlock };

class CellFrame {
 public:
  CellFrame(int rows, int cols);

  // A window of another size: its cells are unknown until a frame writes them.
  void resize(int rows, int cols);
  void feed(std::string_view bytes);

  // Rows counted from 0, both ends included.
  struct Run {
    int first_row;
    int last_row;
    friend bool operator==(const Run&, const Run&) = default;
  };
  // The runs of consecutive rows changed since the last call, top to bottom.
  std::vector<Run> take_changed();

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  char16_t cell(int row, int col) const {
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
  }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_visible() const { return visible_; }
  CursorStyle cursor_style() const { return style_; }
  // Bells rung since the last call.
  int take_bells();

 private:
  void put(char16_t glyph);
  void erase(int row, int from_col, int to_col);
  void sequence(std::string_view params, char intermediate, char final_byte);
  void utf8_byte(std::uint8_t b);

  int rows_;
  int cols_;
  std::vector<char16_t> cells_;
  std::vector<bool> changed_;
  int row_ = 0;
  int col_ = 0;
  bool visible_ = true;
  CursorStyle style_ = CursorStyle::kFound;
  int bells_ = 0;
  // A sequence or a UTF-8 character in the middle of arriving.
  enum class State : std::uint8_t { kText, kEscape, kCsi } state_ = State::kText;
  std::string params_;
  char intermediate_ = 0;
  char32_t partial_ = 0;
  int partial_left_ = 0;
};

}  // namespace console::terminal::windows
