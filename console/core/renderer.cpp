// Frame building: diff the cell model against what the terminal shows.
#include "console/core/renderer.h"

#include <algorithm>
#include <limits>

#include "console/core/cp437.h"

namespace console::core {

namespace {
constexpr std::size_t kNoWay = std::numeric_limits<std::size_t>::max() / 4;
constexpr int kTabWidth = 8;

constexpr int index(int r, int c) {
  return r * kWidth + c;
}  // 0-based

// The cheapest of the ways weighed so far.
template <typename Way>
struct Cheapest {
  Way way;
  std::size_t cost = kNoWay;
  void consider(Way w, std::size_t c) {
    if (c < cost) {
      cost = c;
      way = w;
    }
  }
};
}  // namespace

// Code page 437 as Unicode under UTF-8; elsewhere only printable ASCII goes out as is.
Renderer::Renderer(const TermCaps& caps, bool utf8)
    : caps_(caps), utf8_(utf8), has_rep_(!caps.rep.empty()) {
  for (int ch = 0; ch < 256; ++ch) {
    auto code = static_cast<std::uint8_t>(ch);
    std::array<char, 3>& g = glyphs_[code];
    char32_t cp = utf8 ? cp437_to_unicode(code) : ch >= 32 && ch < 127 ? ch : '?';
    if (cp < 0x80) {
      g = {static_cast<char>(cp), 0, 0};
      glyph_length_[code] = 1;
    } else if (cp < 0x800) {
      g = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0};
      glyph_length_[code] = 2;
    } else {
      g = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
           static_cast<char>(0x80 | (cp & 0x3F))};
      glyph_length_[code] = 3;
    }
  }
  view_.cells.fill(' ');
  view_.row = -1;
  view_.col = 0;
  view_.region = Region::kWhole;
}

void Renderer::resize(int term_rows, int term_cols) {
  term_rows_ = term_rows > 0 ? term_rows : kRows;
  term_cols_ = term_cols > 0 ? term_cols : kWidth;
  view_at(top_, left_);
}

void Renderer::view_at(int top, int left) {
  top_ = top;
  left_ = left;
  vis_rows_ = std::min(term_rows_, kRows - top_);
  vis_cols_ = std::min(term_cols_, kWidth - left_);
}

// A terminal smaller than the screen shows the part that holds the cursor, as near the
// top-left as that allows.
bool Renderer::follow_cursor(const Screen& screen) {
  int top = std::max(0, screen.row() - term_rows_);
  int left = std::max(0, std::min(screen.col(), kWidth) - term_cols_);
  if (top == top_ && left == left_) return false;
  view_at(top, left);
  return true;
}

void Renderer::invalidate() {
  valid_ = false;
  plain_frame_ = false;
  view_.row = -1;
  view_.region = Region::kUnknown;  // a resize may or may not have reset it
  cursor_visible_ = -1;
  shape_ = CursorShape::kNormal;
}

int Renderer::text_bottom() const {
  return std::min(kTextRows - 1 - top_, term_rows_ - 1);
}

Renderer::Region Renderer::wanted_region() const {
  return !caps_.csr.empty() && text_bottom() < term_rows_ - 1 ? Region::kText : Region::kWhole;
}

int Renderer::scroll_bottom(const View& v) const {
  return v.region == Region::kText ? v.region_bottom : term_rows_ - 1;
}

std::string Renderer::region_give_back_bytes() const {
  if (caps_.csr.empty() || view_.region == Region::kWhole) return {};
  return caps_.csr(0, term_rows_ - 1);
}

void Renderer::note_region_given_back() {
  view_.region = Region::kWhole;
  view_.row = -1;  // setting a region homes the cursor on most terminals
}

void Renderer::append_glyph(std::string& out, std::uint8_t ch) const {
  out.append(glyphs_[ch].data(), glyph_length_[ch]);
}

void Renderer::put_glyph(View& v, std::uint8_t ch, std::string& out) const {
  append_glyph(out, ch);
  ++v.col;
  // A glyph in the terminal's last column leaves the cursor waiting to wrap;
  // where it then stands differs between terminals, so it counts as unknown.
  if (v.col >= term_cols_) v.row = -1;
}

// Line feeds and cursor-down go from row `from` down to row `to` without scrolling.
bool Renderer::moves_down_within(const View& v, int from, int to) const {
  if (v.region == Region::kUnknown || to >= term_rows_) return false;
  int bottom = scroll_bottom(v);
  return !(from <= bottom && bottom < to);
}

// A capability a view may use: any, or for a plain view one without an ESC byte (a line
// feed for ind, say).
bool Renderer::usable(const View& v, const std::string& cap) const {
  return !cap.empty() && (!v.plain || !holds_escape(cap));
}

// A parameterised capability always starts with ESC, so a plain view has none.
bool Renderer::usable(const View& v, const CapString& cap) const {
  return !cap.empty() && !v.plain;
}

// Along row r to the right by the glyphs the terminal already shows there, or by cuf.
std::size_t Renderer::step_right(const View& v, int r, int from, int to, std::string* out) const {
  if (from == to) return 0;
  std::size_t cuf = usable(v, caps_.cuf) ? caps_.cuf.length(to - from) : kNoWay;
  std::size_t rewrite = 0;
  for (int k = from; k < to && rewrite <= cuf; ++k) rewrite += glyph_length_[v.cells[index(r, k)]];
  if (out != nullptr) {
    if (rewrite <= cuf) {
      for (int k = from; k < to; ++k) append_glyph(*out, v.cells[index(r, k)]);
    } else {
      caps_.cuf.append(*out, to - from);
    }
  }
  return std::min(rewrite, cuf);
}

// Tabs to the last tab stop at or before `to`, then a step right.
std::size_t Renderer::tab_right(const View& v, int r, int from, int to, std::string* out) const {
  if (!caps_.tabs || !raw_) return kNoWay;
  int last_stop = to / kTabWidth * kTabWidth;
  if (last_stop <= from || last_stop >= term_cols_ - 1) return kNoWay;
  int first_stop = (from / kTabWidth + 1) * kTabWidth;
  auto tabs = static_cast<std::size_t>((last_stop - first_stop) / kTabWidth + 1);
  std::size_t rest = step_right(v, r, last_stop, to, nullptr);
  if (out != nullptr) {
    out->append(tabs, '\t');
    step_right(v, r, last_stop, to, out);
  }
  return tabs + rest;
}

// Along row r from column `from` to column `to`.
std::size_t Renderer::horizontal(const View& v, int r, int from, int to, std::string* out) const {
  if (from == to) return 0;
  enum class Way { kRight, kTabs, kBackspaces, kCub, kHpa, kReturn, kReturnTabs };
  Cheapest<Way> best{Way::kRight};
  if (to > from) {
    best.consider(Way::kRight, step_right(v, r, from, to, nullptr));
    best.consider(Way::kTabs, tab_right(v, r, from, to, nullptr));
  } else {
    if (caps_.backspace_left) best.consider(Way::kBackspaces, static_cast<std::size_t>(from - to));
    if (usable(v, caps_.cub)) best.consider(Way::kCub, caps_.cub.length(from - to));
  }
  if (usable(v, caps_.hpa)) best.consider(Way::kHpa, caps_.hpa.length(to));
  if (from != 0) {
    best.consider(Way::kReturn, 1 + step_right(v, r, 0, to, nullptr));
    best.consider(Way::kReturnTabs, 1 + tab_right(v, r, 0, to, nullptr));
  }
  if (out == nullptr || best.cost >= kNoWay) return best.cost;
  switch (best.way) {
    case Way::kRight:
      step_right(v, r, from, to, out);
      break;
    case Way::kTabs:
      tab_right(v, r, from, to, out);
      break;
    case Way::kBackspaces:
      out->append(static_cast<std::size_t>(from - to), '\b');
      break;
    case Way::kCub:
      caps_.cub.append(*out, from - to);
      break;
    case Way::kHpa:
      caps_.hpa.append(*out, to);
      break;
    case Way::kReturn:
      out->push_back('\r');
      step_right(v, r, 0, to, out);
      break;
    case Way::kReturnTabs:
      out->push_back('\r');
      tab_right(v, r, 0, to, out);
      break;
  }
  return best.cost;
}

// From row `from` to row `to`, keeping the column.
std::size_t Renderer::vertical(const View& v, int from, int to, std::string* out) const {
  if (from == to) return 0;
  enum class Way { kFeeds, kCud, kUps, kCuu, kVpa };
  Cheapest<Way> best{Way::kVpa};
  int n = to > from ? to - from : from - to;
  if (to > from && moves_down_within(v, from, to)) {
    // Only a line feed that leaves the carriage alone keeps the column.
    if (raw_) best.consider(Way::kFeeds, static_cast<std::size_t>(n));
    if (usable(v, caps_.cud)) best.consider(Way::kCud, caps_.cud.length(n));
  } else if (to < from) {
    if (usable(v, caps_.cuu1)) {
      best.consider(Way::kUps, caps_.cuu1.size() * static_cast<std::size_t>(n));
    }
    if (usable(v, caps_.cuu)) best.consider(Way::kCuu, caps_.cuu.length(n));
  }
  if (usable(v, caps_.vpa)) best.consider(Way::kVpa, caps_.vpa.length(to));
  if (out == nullptr || best.cost >= kNoWay) return best.cost;
  switch (best.way) {
    case Way::kFeeds:
      out->append(static_cast<std::size_t>(n), '\n');
      break;
    case Way::kCud:
      caps_.cud.append(*out, n);
      break;
    case Way::kUps:
      for (int i = 0; i < n; ++i) *out += caps_.cuu1;
      break;
    case Way::kCuu:
      caps_.cuu.append(*out, n);
      break;
    case Way::kVpa:
      caps_.vpa.append(*out, to);
      break;
  }
  return best.cost;
}

// The cheapest of an absolute move, a vertical move followed by a horizontal one, and
// (where a line feed may return the carriage as well) a return and line feeds.
std::size_t Renderer::way_to(const View& v, int r, int c, std::string* out) const {
  if (v.row == r && v.col == c) return 0;
  enum class Way { kCup, kRelative, kReturnFeeds };
  Cheapest<Way> best{Way::kCup};
  if (usable(v, caps_.cup)) best.consider(Way::kCup, caps_.cup.length(r, c));
  if (v.row >= 0) {
    std::size_t down = vertical(v, v.row, r, nullptr);
    if (down < kNoWay) best.consider(Way::kRelative, down + horizontal(v, r, v.col, c, nullptr));
    if (!raw_ && r > v.row && moves_down_within(v, v.row, r)) {
      best.consider(Way::kReturnFeeds,
                    1 + static_cast<std::size_t>(r - v.row) + step_right(v, r, 0, c, nullptr));
    }
  }
  if (out == nullptr || best.cost >= kNoWay) return best.cost;
  switch (best.way) {
    case Way::kCup:
      caps_.cup.append(*out, r, c);
      break;
    case Way::kRelative:
      vertical(v, v.row, r, out);
      horizontal(v, r, v.col, c, out);
      break;
    case Way::kReturnFeeds:
      out->push_back('\r');
      out->append(static_cast<std::size_t>(r - v.row), '\n');
      step_right(v, r, 0, c, out);
      break;
  }
  return best.cost;
}

bool Renderer::move_to(View& v, int r, int c, std::string& out) const {
  if (way_to(v, r, c, &out) >= kNoWay) return false;
  v.row = r;
  v.col = c;
  return true;
}

std::size_t Renderer::cursor_cycle_cost() const {
  std::size_t n = caps_.civis.size() + caps_.cnorm.size();
  switch (shape_) {
    case CursorShape::kUnderline:
      return n + caps_.cursor_underline.size();
    case CursorShape::kBlock:
      return n + caps_.cursor_block.size();
    case CursorShape::kNormal:
      break;
  }
  return n;
}

// A frame with an ESC byte in it, or in the move after it, is sent with the cursor
// hidden and shown again around it; one of plain steps alone leaves the cursor shown.
std::size_t Renderer::frame_weight(const View& v, const std::string& s, int r, int c) const {
  View any = v;
  any.plain = false;
  std::size_t weight = s.size() + way_to(any, r, c, nullptr);
  if (!s.empty()) weight += cursor_cycle_cost();
  if (!holds_escape(s)) {
    View plain = v;
    plain.plain = true;
    weight = std::min(weight, s.size() + way_to(plain, r, c, nullptr));
  }
  return weight;
}

// A run of one character written by rep where that is shorter. It stops short of the
// terminal's last two columns: some terminals get the cursor wrong when a repeat
// ends next to the margin.
bool Renderer::put_run(View& v, const Cell* row, int r, int c, std::string& out) const {
  constexpr int kShortest = 5;  // rep takes at least that many bytes
  if (!usable(v, caps_.rep) || c + 1 >= vis_cols_) return false;
  std::uint8_t ch = row[c].ch;
  if (row[c + 1].ch != ch) return false;
  char glyph = ch >= 32 && ch < 127 ? static_cast<char>(ch) : utf8_ ? '\0' : '?';
  if (glyph == '\0') return false;
  int limit = std::min(vis_cols_, term_cols_ - 2);
  // The run ends at its last changed cell: those after it are shown already, and going
  // over them only takes the cursor further from where it is wanted next (after a
  // Backspace at the end of a line, the blanks that follow it).
  int n = 0;
  for (int k = c; k < limit && row[k].ch == ch; ++k) {
    if (v.cells[index(r, k)] != ch) n = k - c + 1;
  }
  if (n <= kShortest) return false;
  std::string s = caps_.repeat(glyph, n);
  if (s.empty() || s.size() >= static_cast<std::size_t>(n)) return false;
  out += s;
  for (int k = c; k < c + n; ++k) v.cells[index(r, k)] = ch;
  v.col = c + n;
  return true;
}

void Renderer::clear_view(View& v, std::string& out) const {
  Region want = wanted_region();
  int bottom = want == Region::kText ? text_bottom() : term_rows_ - 1;
  bool differs = v.region != want || (want == Region::kText && v.region_bottom != bottom);
  if (differs && !caps_.csr.empty()) {
    caps_.csr.append(out, 0, bottom);
    v.region = want;
    v.region_bottom = bottom;
  }
  out += caps_.clear;
  v.cells.fill(' ');
  v.row = 0;
  v.col = 0;
}

// The text area's rows are scrolled on the terminal itself only where a line feed or
// indn at the bottom of the scroll region moves them and nothing else.
bool Renderer::can_replay_scrolls(const View& v, std::uint32_t count) const {
  int bottom = text_bottom();
  bool region_fits = v.region == Region::kText
                         ? v.region_bottom == bottom
                         : v.region == Region::kWhole && bottom == term_rows_ - 1;
  if (!region_fits || (caps_.indn.empty() && caps_.ind.empty())) return false;
  return count > 0 && count <= static_cast<std::uint32_t>(bottom);
}

// n rows up, from the bottom of the scroll region.
bool Renderer::scroll_up(View& v, int n, std::string& out) const {
  int bottom = text_bottom();
  std::size_t many = usable(v, caps_.indn) ? caps_.indn.length(n) : kNoWay;
  std::size_t single =
      usable(v, caps_.ind) ? caps_.ind.size() * static_cast<std::size_t>(n) : kNoWay;
  if (std::min(many, single) >= kNoWay) return false;
  if (!move_to(v, bottom, v.row >= 0 ? std::min(v.col, vis_cols_ - 1) : 0, out)) return false;
  if (many < single) {
    caps_.indn.append(out, n);
  } else {
    for (int i = 0; i < n; ++i) out += caps_.ind;
  }
  if (!raw_) v.row = -1;  // the line feed may have returned the carriage as well
  for (int r = 0; r <= bottom; ++r) {
    for (int c = 0; c < kWidth; ++c) {
      v.cells[index(r, c)] = r + n <= bottom ? v.cells[index(r + n, c)] : ' ';
    }
  }
  return true;
}

// The n scrolls as a teletype makes them: each row is written on the bottom row before
// the line feed that takes it up to its place, so that no row has to be reached by moving
// up. A refused line's answer then goes out as text, returns and line feeds alone.
bool Renderer::replay_scrolls_drawing(View& v, const Screen& screen, int n,
                                      std::string& out) const {
  int bottom = text_bottom();
  int pending = 0;
  for (int k = 0; k < n; ++k) {
    // After k of the n scrolls, the bottom row holds what ends up n - k rows higher.
    const Cell* want = shown_row_cells(screen, bottom - (n - k));
    bool differs = false;
    for (int c = 0; c < vis_cols_ && !differs; ++c) {
      differs = v.cells[index(bottom, c)] != want[c].ch;
    }
    if (differs) {
      if (pending > 0 && !scroll_up(v, pending, out)) return false;
      pending = 0;
      if (!draw_row(v, want, bottom, out)) return false;
    }
    ++pending;
  }
  return scroll_up(v, pending, out);
}

// Terminal row r made to show the cells `row`, from its first column on.
bool Renderer::draw_row(View& v, const Cell* row, int r, std::string& out) const {
  // Where the model's row turns blank for good, an erase to the end of the line may do.
  int blank_from = vis_cols_;
  while (blank_from > 0 && row[blank_from - 1].ch == ' ') --blank_from;
  for (int c = 0; c < vis_cols_; ++c) {
    std::uint8_t want = row[c].ch;
    if (v.cells[index(r, c)] == want) continue;
    if (c >= blank_from && usable(v, caps_.el)) {
      int last_shown = vis_cols_ - 1;
      while (v.cells[index(r, last_shown)] == ' ') --last_shown;
      if (caps_.el.size() < static_cast<std::size_t>(last_shown - c + 1)) {
        if (!move_to(v, r, c, out)) return false;
        out += caps_.el;
        for (int k = c; k < vis_cols_; ++k) v.cells[index(r, k)] = ' ';
        return true;
      }
    }
    // Without the newline glitch, the bottom-right cell cannot be written without scrolling.
    bool corner = r == term_rows_ - 1 && c == term_cols_ - 1;
    if (corner && caps_.auto_margins && !caps_.pending_wrap) continue;
    if ((v.row != r || v.col != c) && !move_to(v, r, c, out)) return false;
    if (has_rep_ && put_run(v, row, r, c, out)) {
      c = v.col - 1;
      continue;
    }
    put_glyph(v, want, out);
    v.cells[index(r, c)] = want;
  }
  return true;
}

// Gives up (false) once the frame is longer than `limit`: another way is cheaper.
bool Renderer::draw_rows(View& v, const Screen& screen, std::string& out, std::size_t limit) const {
  for (int r = 0; r < vis_rows_; ++r) {
    if (!draw_row(v, shown_row_cells(screen, r), r, out) || out.size() > limit) return false;
  }
  return true;
}

// No frame that starts by clearing can be shorter than this.
std::size_t Renderer::clear_frame_bound(const Screen& screen) const {
  std::size_t n = caps_.clear.size();
  bool runs = !caps_.rep.empty();
  for (int r = 0; r < vis_rows_; ++r) {
    const Cell* row = shown_row_cells(screen, r);
    for (int c = 0; c < vis_cols_; ++c) {
      std::uint8_t ch = row[c].ch;
      if (ch == ' ' || (runs && c > 0 && row[c - 1].ch == ch)) continue;
      ++n;
    }
  }
  return n;
}

void Renderer::draw(const Screen& screen, std::string& out) {
  // Scrolls are replayed on the terminal only when the rows it shows are where they were:
  // not when the view moved, nor when console output moved the whole screen.
  bool moved = follow_cursor(screen) || screen.whole_scroll_count() != seen_whole_scrolls_;
  plain_frame_ = false;
  if (!valid_) {
    out += caps_.sgr0;
    clear_view(view_, out);
    draw_rows(view_, screen, out, kNoWay);
    valid_ = true;
  } else {
    // Build the frame each way that can make sense and keep the cheapest. The likely
    // winner goes first, so that the others can give up early.
    bool weigh_cursor = cursor_visible_ == 1;
    int cursor_row = shown_row(screen.row());
    int cursor_col = shown_col(screen.col());
    View best_view = view_;
    std::string best;
    std::size_t best_weight = kNoWay;
    bool have_best = false;
    auto consider = [&](View v, std::string s) {
      if (!draw_rows(v, screen, s, best_weight)) return;
      std::size_t weight = weigh_cursor ? frame_weight(v, s, cursor_row, cursor_col) : s.size();
      if (have_best && weight >= best_weight) return;
      best = std::move(s);
      best_view = v;
      best_weight = weight;
      have_best = true;
    };
    auto from_clear = [&] {
      View v = view_;
      std::string s;
      clear_view(v, s);
      consider(v, std::move(s));
    };
    auto from_scrolls = [&](bool plain, int n) {
      View v = view_;
      v.plain = plain;
      std::string s;
      if (scroll_up(v, n, s)) consider(v, std::move(s));
      View w = view_;
      w.plain = plain;
      std::string t;
      if (replay_scrolls_drawing(w, screen, n, t)) consider(w, std::move(t));
    };
    bool cleared = screen.clear_count() != seen_clears_;
    if (cleared) from_clear();
    consider(view_, {});
    std::uint32_t scrolls = screen.scroll_count() - seen_scrolls_;
    bool replay = !cleared && !moved && can_replay_scrolls(view_, scrolls);
    if (replay) from_scrolls(false, static_cast<int>(scrolls));
    // The cheapest frame hides the cursor: plain steps alone may come cheaper with it shown.
    if (weigh_cursor && holds_escape(best)) {
      View v = view_;
      v.plain = true;
      consider(v, {});
      if (replay) from_scrolls(true, static_cast<int>(scrolls));
    }
    if (!cleared && !best.empty() && clear_frame_bound(screen) < best_weight) from_clear();
    out += best;
    view_ = best_view;
    view_.plain = false;
    plain_frame_ = weigh_cursor && !best.empty() && !holds_escape(best);
  }
  seen_scrolls_ = screen.scroll_count();
  seen_clears_ = screen.clear_count();
  seen_whole_scrolls_ = screen.whole_scroll_count();
}

void Renderer::place_cursor(int row, int col, std::string& out) {
  int r = shown_row(row);
  int c = shown_col(col);
  if (plain_frame_) {
    // The frame stays an echo if the move does; otherwise the cursor is hidden around it.
    View v = view_;
    v.plain = true;
    std::size_t plain = way_to(v, r, c, nullptr);
    plain_frame_ = plain < kNoWay && plain <= way_to(view_, r, c, nullptr) + cursor_cycle_cost();
    view_.plain = plain_frame_;
  }
  move_to(view_, r, c, out);
  view_.plain = false;
}

int Renderer::model_row_shown(const Screen& screen, int row, int col) const {
  if (!valid_ || row < 1 || row > vis_rows_ || col < 1 || col > vis_cols_) return 0;
  for (int r = 0; r < vis_rows_; ++r) {
    const Cell* cells = shown_row_cells(screen, r);
    for (int c = 0; c < vis_cols_; ++c) {
      // The corner a terminal without the newline glitch cannot write is never drawn.
      const bool corner =
          r == term_rows_ - 1 && c == term_cols_ - 1 && caps_.auto_margins && !caps_.pending_wrap;
      if (!corner && view_.cells[index(r, c)] != cells[c].ch) return 0;
    }
  }
  return row + top_;
}

std::string Renderer::cursor_address(int row, int col) const {
  return caps_.cup(shown_row(row), shown_col(col));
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

}  // namespace console::core
