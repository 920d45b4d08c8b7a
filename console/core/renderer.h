// Brings a terminal up to date with the cell model: only changed cells, the
// cheapest cursor moves, the terminal's own scrolling, all appended to one buffer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/core/screen.h"
#include "console/core/term_caps.h"

namespace console::core {

// Whether bytes hold an escape sequence. Bytes without one are glyphs and plain steps
// (backspaces, returns, line feeds, tabs), which go out with the cursor shown, as a
// terminal echoes what is typed.
inline bool holds_escape(std::string_view bytes) {
  return bytes.find('\x1b') != std::string_view::npos;
}

enum class CursorShape { kNormal, kUnderline, kBlock };

class Renderer {
 public:
  Renderer(const TermCaps& caps, bool utf8);

  // The terminal's size. The screen is drawn at its top-left; a terminal too small for it
  // shows the part that holds the screen's cursor, as near the top-left as that allows.
  void resize(int term_rows, int term_cols);
  // Nothing is known of what the terminal shows: the next frame blanks it whole.
  void invalidate();
  // The terminal's output processing is off: a line feed only moves down, and tabs
  // reach the terminal as tabs. Otherwise neither is relied on.
  void set_raw_output(bool raw) { raw_ = raw; }

  // Appends what makes the terminal show `screen`. The cursor's visibility is the
  // caller's: hide it first when the frame moves the cursor about; a frame of glyphs and
  // plain steps alone (no ESC byte) may go out with it shown, as a terminal echoes. While
  // the cursor is shown, frames are weighed so: with the move to the screen's cursor after
  // them, and with the cursor hidden and shown again around any that holds an ESC byte.
  void draw(const Screen& screen, std::string& out);
  // Puts the terminal cursor on the model's cell (row, col), clipped to what is shown;
  // column kWidth + 1 stands on the last column. The part shown is the last frame's.
  // After a frame of plain steps it takes plain steps too, where that is the cheaper.
  void place_cursor(int row, int col, std::string& out);
  // The bytes that put the terminal cursor there from anywhere, changing nothing here.
  std::string cursor_address(int row, int col) const;
  void hide_cursor(std::string& out);
  void show_cursor(CursorShape shape, std::string& out);
  bool cursor_shown(CursorShape shape) const { return cursor_visible_ == 1 && shape_ == shape; }

  // The model's row that the terminal shows on its row `row`, when (row, col), counted
  // from 1, lies on the part of the screen shown and the terminal shows the model as it
  // is now; 0 when it shows something else (nothing drawn yet, or the model has changed
  // since the last frame).
  int model_row_shown(const Screen& screen, int row, int col) const;

  // While the terminal has rows below the text area, its scroll region is kept to the
  // text area, so that scrolling the text is one short sequence. These are the bytes
  // that give the whole terminal back; empty when there is nothing to give back.
  std::string region_give_back_bytes() const;
  // After bytes that gave the region back (which may home the cursor).
  void note_region_given_back();

 private:
  enum class Region { kWhole, kText, kUnknown };

  // What the terminal shows and where its cursor stands, so that candidate
  // frames can be built side by side and the cheapest kept.
  struct View {
    std::array<std::uint8_t, kWidth * kRows> cells;
    int row;  // 0-based; -1 when unknown
    int col;
    Region region;
    int region_bottom;  // the last row of a kText region
    // Only ways without an ESC byte: glyphs, backspaces, returns, line feeds, tabs.
    bool plain = false;
  };

  // Cursor moves: each returns the length of its cheapest way and appends that way
  // when `out` is given. kNoWay stands for "not possible". A plain view takes plain ways.
  std::size_t step_right(const View& v, int r, int from, int to, std::string* out) const;
  std::size_t tab_right(const View& v, int r, int from, int to, std::string* out) const;
  std::size_t horizontal(const View& v, int r, int from, int to, std::string* out) const;
  std::size_t vertical(const View& v, int from, int to, std::string* out) const;
  std::size_t way_to(const View& v, int r, int c, std::string* out) const;
  bool moves_down_within(const View& v, int from, int to) const;
  bool usable(const View& v, const std::string& cap) const;
  bool usable(const View& v, const CapString& cap) const;
  // False, changing nothing, where a plain view has no way there.
  bool move_to(View& v, int r, int c, std::string& out) const;

  // What hiding the cursor around a frame, and showing it again as it was, adds.
  std::size_t cursor_cycle_cost() const;
  // A frame's bytes with the move to (r, c) after it, as the caller sends them.
  std::size_t frame_weight(const View& v, const std::string& s, int r, int c) const;

  void append_glyph(std::string& out, std::uint8_t ch) const;
  void put_glyph(View& v, std::uint8_t ch, std::string& out) const;
  bool put_run(View& v, const Cell* row, int r, int c, std::string& out) const;
  bool can_replay_scrolls(const View& v, std::uint32_t count) const;
  // These and the drawing below return false where a plain view has no way.
  bool scroll_up(View& v, int n, std::string& out) const;
  bool replay_scrolls_drawing(View& v, const Screen& screen, int n, std::string& out) const;
  void clear_view(View& v, std::string& out) const;
  std::size_t clear_frame_bound(const Screen& screen) const;
  bool draw_rows(View& v, const Screen& screen, std::string& out, std::size_t limit) const;
  bool draw_row(View& v, const Cell* row, int r, std::string& out) const;
  int scroll_bottom(const View& v) const;  // the row at which a line feed scrolls
  int text_bottom() const;                 // the terminal row that shows row 24, or the last
  Region wanted_region() const;

  // The part of the screen shown: rows from top_ + 1, columns from left_ + 1.
  void view_at(int top, int left);
  bool follow_cursor(const Screen& screen);  // true when the part shown changed
  // The model's cells that terminal row r shows, from its first column on (0-based).
  const Cell* shown_row_cells(const Screen& screen, int r) const {
    return &screen.cell(r + 1 + top_, 1 + left_);
  }
  int shown_row(int row) const { return std::clamp(row - top_, 1, vis_rows_) - 1; }
  int shown_col(int col) const {
    return std::clamp(std::min(col, kWidth) - left_, 1, vis_cols_) - 1;
  }

  const TermCaps& caps_;
  bool utf8_;
  bool has_rep_;
  std::array<std::array<char, 3>, 256> glyphs_;  // what each code sends to the terminal
  std::array<std::uint8_t, 256> glyph_length_;
  bool raw_ = false;
  int term_rows_ = kRows;
  int term_cols_ = kWidth;
  int vis_rows_ = kRows;
  int vis_cols_ = kWidth;
  int top_ = 0;
  int left_ = 0;
  bool valid_ = false;  // view_ reflects the terminal
  View view_{};
  std::uint32_t seen_scrolls_ = 0;
  std::uint32_t seen_clears_ = 0;
  std::uint32_t seen_whole_scrolls_ = 0;
  int cursor_visible_ = -1;   // -1 unknown
  bool plain_frame_ = false;  // the last frame was plain steps, drawn with the cursor shown
  CursorShape shape_ = CursorShape::kNormal;
};

}  // namespace console::core
