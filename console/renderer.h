// Brings a terminal up to date with the cell model: only changed cells, the
// cheapest cursor moves, the terminal's own scrolling, all appended to one buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "console/term_caps.h"

namespace console {

enum class CursorShape { kNormal, kUnderline, kBlock };

class Renderer {
 public:
  Renderer(const TermCaps& caps, bool utf8);

  // The terminal's size; the model is drawn at its top-left, clipped to it.
  void resize(int term_rows, int term_cols);
  // Nothing is known of what the terminal shows: the next frame blanks it whole.
  void invalidate();
  // Bytes not made here moved the terminal cursor.
  void forget_cursor() { view_.row = -1; }

  // Appends what makes the terminal show `screen`. The cursor is hidden first when
  // anything is to be written.
  void draw(const Screen& screen, std::string& out);
  // Puts the terminal cursor on the model's cell (row, col), clipped to what is shown;
  // column kWidth + 1 stands on the last column.
  void place_cursor(int row, int col, std::string& out);
  // The bytes that put the terminal cursor there from anywhere, changing nothing here.
  std::string cursor_address(int row, int col) const;
  void hide_cursor(std::string& out);
  void show_cursor(CursorShape shape, std::string& out);

 private:
  // What the terminal shows and where its cursor stands, so that candidate
  // frames can be built side by side and the cheapest kept.
  struct View {
    std::array<std::uint8_t, kWidth * kRows> cells;
    int row;  // 0-based; -1 when unknown
    int col;
  };

  void move_to(View& v, int r, int c, std::string& out, const Screen* screen) const;
  bool step_right(const View& v, int r, int from, int c, std::string& s,
                  const Screen* screen) const;
  void append_glyph(std::string& out, std::uint8_t ch) const;
  void put_glyph(View& v, std::uint8_t ch, std::string& out) const;
  bool replay_scrolls(View& v, std::uint32_t count, std::string& out) const;
  void clear_view(View& v, std::string& out) const;
  void draw_rows(View& v, const Screen& screen, std::string& out) const;
  void draw_row(View& v, const Screen& screen, int r, std::string& out) const;

  const TermCaps& caps_;
  bool utf8_;
  int term_rows_ = kRows;
  int term_cols_ = kWidth;
  int vis_rows_ = kRows;
  int vis_cols_ = kWidth;
  bool valid_ = false;  // view_ reflects the terminal
  View view_{};
  std::uint32_t seen_scrolls_ = 0;
  std::uint32_t seen_clears_ = 0;
  int cursor_visible_ = -1;  // -1 unknown
  CursorShape shape_ = CursorShape::kNormal;
};

}  // namespace console
