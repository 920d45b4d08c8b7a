// Frame building: diff the cell model against what the terminal shows.
#include "console/renderer.h"

#include <algorithm>

#include "console/cp437.h"

namespace console {

namespace {
constexpr int index(int r, int c) {
  return r * kWidth + c;
}  // 0-based

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

Renderer::Renderer(const TermCaps& caps, bool utf8) : caps_(caps), utf8_(utf8) {
  view_.cells.fill(' ');
  view_.row = -1;
  view_.col = 0;
}

void Renderer::resize(int term_rows, int term_cols) {
  term_rows_ = term_rows > 0 ? term_rows : kRows;
  term_cols_ = term_cols > 0 ? term_cols : kWidth;
  vis_rows_ = std::min(term_rows_, kRows);
  vis_cols_ = std::min(term_cols_, kWidth);
}

void Renderer::invalidate() {
  valid_ = false;
  cursor_visible_ = -1;
  shape_ = CursorShape::kNormal;
}

// Code page 437 as Unicode under UTF-8; elsewhere only printable ASCII goes out as is.
void Renderer::append_glyph(std::string& out, std::uint8_t ch) const {
  if (utf8_) {
    append_utf8(out, cp437_to_unicode(ch));
  } else {
    out.push_back(ch >= 32 && ch < 127 ? static_cast<char>(ch) : '?');
  }
}

void Renderer::put_glyph(View& v, std::uint8_t ch, std::string& out) const {
  append_glyph(out, ch);
  ++v.col;
  // A glyph in the terminal's last column leaves the cursor waiting to wrap;
  // where it then stands differs between terminals, so it counts as unknown.
  if (v.col >= term_cols_) v.row = -1;
}

// The cheapest of: an absolute move, a step right on the same row, or a return
// to the row's start with a few line feeds down, followed by a step right.
void Renderer::move_to(View& v, int r, int c, std::string& out, const Screen* screen) const {
  if (v.row == r && v.col == c) return;
  std::string best = caps_.move(r, c);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (v.row == r && c > v.col) {
    std::string s;
    if (step_right(v, r, v.col, c, s, screen)) consider(std::move(s));
  }
  if (v.row >= 0 && r >= v.row && r - v.row <= 3) {
    std::string s(1, '\r');
    s.append(static_cast<std::size_t>(r - v.row), '\n');
    if (step_right(v, r, 0, c, s, screen)) consider(std::move(s));
  }
  out += best;
  v.row = r;
  v.col = c;
}

// Appends the cheapest way from column `from` to column c on row r: nothing,
// the glyphs the terminal already shows there, cuf or hpa. False when none works.
bool Renderer::step_right(const View& v, int r, int from, int c, std::string& s,
                          const Screen* screen) const {
  if (from == c) return true;
  std::string best;
  bool rewrite = screen != nullptr;
  for (int k = from; rewrite && k < c; ++k) {
    std::uint8_t ch = v.cells[index(r, k)];
    if (ch != screen->cell(r + 1, k + 1).ch) rewrite = false;
  }
  if (rewrite) {
    for (int k = from; k < c; ++k) append_glyph(best, v.cells[index(r, k)]);
  }
  for (std::string other : {caps_.right(c - from), caps_.column(c)}) {
    if (!other.empty() && (best.empty() || other.size() < best.size())) best = std::move(other);
  }
  if (best.empty()) return false;
  s += best;
  return true;
}

void Renderer::clear_view(View& v, std::string& out) const {
  out += caps_.clear;
  v.cells.fill(' ');
  v.row = 0;
  v.col = 0;
}

// Scrolls the text area's rows on the terminal itself, inside a scroll region.
bool Renderer::replay_scrolls(View& v, std::uint32_t count, std::string& out) const {
  int bottom = std::min(kTextRows, term_rows_) - 1;
  if (caps_.csr.empty() || (caps_.indn.empty() && caps_.ind.empty())) return false;
  if (count == 0 || count > static_cast<std::uint32_t>(bottom)) return false;
  int n = static_cast<int>(count);
  out += caps_.scroll_region(0, bottom);
  out += caps_.move(bottom, 0);
  std::string many = caps_.scroll_up(n);
  if (!many.empty() && (n > 1 || caps_.ind.empty())) {
    out += many;
  } else {
    for (int i = 0; i < n; ++i) out += caps_.ind;
  }
  out += caps_.scroll_region(0, term_rows_ - 1);
  v.row = -1;  // setting a region homes the cursor on some terminals, not on others
  for (int r = 0; r <= bottom; ++r) {
    for (int c = 0; c < kWidth; ++c) {
      v.cells[index(r, c)] = r + n <= bottom ? v.cells[index(r + n, c)] : ' ';
    }
  }
  return true;
}

void Renderer::draw_row(View& v, const Screen& screen, int r, std::string& out) const {
  // Where the model's row turns blank for good, an erase to the end of the line may do.
  int blank_from = vis_cols_;
  while (blank_from > 0 && screen.cell(r + 1, blank_from).ch == ' ') --blank_from;
  for (int c = 0; c < vis_cols_; ++c) {
    std::uint8_t want = screen.cell(r + 1, c + 1).ch;
    if (v.cells[index(r, c)] == want) continue;
    if (c >= blank_from && !caps_.el.empty()) {
      int last_shown = vis_cols_ - 1;
      while (v.cells[index(r, last_shown)] == ' ') --last_shown;
      if (caps_.el.size() < static_cast<std::size_t>(last_shown - c + 1)) {
        move_to(v, r, c, out, &screen);
        out += caps_.el;
        for (int k = c; k < vis_cols_; ++k) v.cells[index(r, k)] = ' ';
        return;
      }
    }
    // Without the newline glitch, the bottom-right cell cannot be written without scrolling.
    bool corner = r == term_rows_ - 1 && c == term_cols_ - 1;
    if (corner && caps_.auto_margins && !caps_.pending_wrap) continue;
    move_to(v, r, c, out, &screen);
    put_glyph(v, want, out);
    v.cells[index(r, c)] = want;
  }
}

void Renderer::draw_rows(View& v, const Screen& screen, std::string& out) const {
  for (int r = 0; r < vis_rows_; ++r) draw_row(v, screen, r, out);
}

void Renderer::draw(const Screen& screen, std::string& out) {
  std::string frame;
  if (!valid_) {
    frame += caps_.sgr0;
    clear_view(view_, frame);
    draw_rows(view_, screen, frame);
    valid_ = true;
  } else {
    // Build the frame each way that can make sense and keep the cheapest.
    std::string best;
    View best_view = view_;
    {
      View v = view_;
      std::string s;
      clear_view(v, s);
      draw_rows(v, screen, s);
      best = std::move(s);
      best_view = v;
    }
    auto consider = [&](View v, std::string s) {
      draw_rows(v, screen, s);
      if (s.size() < best.size()) {
        best = std::move(s);
        best_view = v;
      }
    };
    consider(view_, std::string());
    bool cleared = screen.clear_count() != seen_clears_;
    if (!cleared && screen.scroll_count() != seen_scrolls_) {
      View v = view_;
      std::string s;
      if (replay_scrolls(v, screen.scroll_count() - seen_scrolls_, s)) consider(v, std::move(s));
    }
    frame = std::move(best);
    view_ = best_view;
  }
  // A frame that changes nothing leaves the cursor mark alone.
  if (!frame.empty()) {
    hide_cursor(out);
    out += frame;
  }
  seen_scrolls_ = screen.scroll_count();
  seen_clears_ = screen.clear_count();
}

void Renderer::place_cursor(int row, int col, std::string& out) {
  int r = std::clamp(row, 1, vis_rows_) - 1;
  int c = std::clamp(col, 1, std::min(kWidth, vis_cols_)) - 1;
  move_to(view_, r, c, out, nullptr);
}

std::string Renderer::cursor_address(int row, int col) const {
  return caps_.move(std::clamp(row, 1, vis_rows_) - 1,
                    std::clamp(col, 1, std::min(kWidth, vis_cols_)) - 1);
}

void Renderer::hide_cursor(std::string& out) {
  if (cursor_visible_ == 0) return;
  out += caps_.civis;
  cursor_visible_ = 0;
}

void Renderer::show_cursor(CursorShape shape, std::string& out) {
  if (cursor_visible_ != 1) {
    out += caps_.cnorm;
    cursor_visible_ = 1;
    // cnorm may reset the style on some terminals; set it again below.
    if (shape != CursorShape::kNormal) shape_ = CursorShape::kNormal;
  }
  if (shape == shape_) return;
  switch (shape) {
    case CursorShape::kUnderline:
      out += caps_.cursor_underline;
      break;
    case CursorShape::kBlock:
      out += caps_.cursor_block;
      break;
    case CursorShape::kNormal:
      out += caps_.cursor_reset;
      break;
  }
  shape_ = shape;
}

}  // namespace console
