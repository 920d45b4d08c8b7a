// The renderer's frames in a console's capabilities, read into cells.
#include "console/terminal/windows/cell_frame.h"

#include <algorithm>
#include <charconv>

namespace console::terminal::windows {

namespace {
constexpr char16_t kUnknown = u'\uFFFF';  // no character: never what a frame writes
}  // namespace

core::TermCaps console_caps() {
  core::TermCaps caps{};
  caps.clear = "\x1b[H\x1b[2J";        // home, erase the window
  caps.el = "\x1b[K";                  // erase to the end of the row
  caps.civis = "\x1b[?25l";            // hide the cursor
  caps.cnorm = "\x1b[?25h\x1b[0 q";    // show it, in the size it had at start
  caps.sgr0 = "\x1b[m";                // normal attributes: the only ones there are
  caps.cursor_underline = "\x1b[4 q";  // the cursor as an underline
  caps.cursor_block = "\x1b[2 q";      // the cursor as a block over the lower half
  caps.cursor_reset = "\x1b[0 q";      // the size found at start
  caps.auto_margins = false;           // the cursor stays on the last column
  caps.pending_wrap = false;
  caps.backspace_left = true;  // a backspace steps left
  caps.tabs = false;
  caps.cup = core::CapString("\x1b[%i%p1%d;%p2%dH");  // cursor to row, column
  return caps;
}

CellFrame::CellFrame(int rows, int cols) : rows_(0), cols_(0) {
  resize(rows, cols);
}

void CellFrame::resize(int rows, int cols) {
  rows_ = std::max(rows, 1);
  cols_ = std::max(cols, 1);
  // Not yet known: the window may show anything (the last program's screen, say), so
  // whatever a frame writes there, blanks too, goes out.
  cells_.assign(static_cast<std::size_t>(rows_ * cols_), kUnknown);
  changed_.assign(static_cast<std::size_t>(rows_), false);
  row_ = std::min(row_, rows_ - 1);
  col_ = std::min(col_, cols_ - 1);
}

std::vector<CellFrame::Run> CellFrame::take_changed() {
  std::vector<Run> runs;
  for (int r = 0; r < rows_; ++r) {
    if (!changed_[static_cast<std::size_t>(r)]) continue;
    if (!runs.empty() && runs.back().last_row == r - 1) {
      runs.back().last_row = r;
    } else {
      runs.push_back({r, r});
    }
    changed_[static_cast<std::size_t>(r)] = false;
  }
  return runs;
}

int CellFrame::take_bells() {
  int n = bells_;
  bells_ = 0;
  return n;
}

void CellFrame::put(char16_t glyph) {
  char16_t& cell = cells_[static_cast<std::size_t>(row_ * cols_ + col_)];
  if (cell != glyph) {
    cell = glyph;
    changed_[static_cast<std::size_t>(row_)] = true;
  }
  // No wrap at the last column: the cursor stays on it.
  if (col_ < cols_ - 1) ++col_;
}

void CellFrame::erase(int row, int from_col, int to_col) {
  for (int c = from_col; c < to_col; ++c) {
    char16_t& cell = cells_[static_cast<std::size_t>(row * cols_ + c)];
    if (cell != u' ') {
      cell = u' ';
      changed_[static_cast<std::size_t>(row)] = true;
    }
  }
}

namespace {
// The parameters of a sequence, "" counting as 0.
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = params.find(';', start);
    std::string_view p =
        params.substr(start, end == std::string_view::npos ? params.npos : end - start);
    int v = 0;
    std::from_chars(p.data(), p.data() + p.size(), v);
    out.push_back(v);
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}
}  // namespace

void CellFrame::sequence(std::string_view params, char intermediate, char final_byte) {
  const bool private_mode = !params.empty() && params.front() == '?';
  if (private_mode) params.remove_prefix(1);
  std::vector<int> n = numbers(params);
  if (private_mode) {
    if (n[0] == 25 && (final_byte == 'h' || final_byte == 'l')) visible_ = final_byte == 'h';
    return;
  }
  if (intermediate == ' ' && final_byte == 'q') {
    style_ = n[0] == 0   ? CursorStyle::kFound
             : n[0] <= 2 ? CursorStyle::kBlock
                         : CursorStyle::kUnderline;
    return;
  }
  if (intermediate != 0) return;
  switch (final_byte) {
    case 'H':
      row_ = std::clamp((n.size() > 0 && n[0] > 0 ? n[0] : 1) - 1, 0, rows_ - 1);
      col_ = std::clamp((n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1, 0, cols_ - 1);
      break;
    case 'K':
      if (n[0] == 0) erase(row_, col_, cols_);
      break;
    case 'J':
      if (n[0] == 2) {
        for (int r = 0; r < rows_; ++r) erase(r, 0, cols_);
      }
      break;
    default:
      break;  // sgr0, and anything else: nothing to show
  }
}

void CellFrame::utf8_byte(std::uint8_t b) {
  if (partial_left_ > 0 && (b & 0xC0) == 0x80) {
    partial_ = (partial_ << 6) | (b & 0x3F);
    if (--partial_left_ == 0) put(partial_ <= 0xFFFF ? static_cast<char16_t>(partial_) : u'?');
    return;
  }
  partial_left_ = 0;
  if (b < 0x80) {
    put(static_cast<char16_t>(b));
  } else if ((b & 0xE0) == 0xC0) {
    partial_ = b & 0x1F;
    partial_left_ = 1;
  } else if ((b & 0xF0) == 0xE0) {
    partial_ = b & 0x0F;
    partial_left_ = 2;
  } else if ((b & 0xF8) == 0xF0) {
    partial_ = b & 0x07;
    partial_left_ = 3;
  }
}

void CellFrame::feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    switch (state_) {
      case State::kEscape:
        if (b == '[') {
          state_ = State::kCsi;
          params_.clear();
          intermediate_ = 0;
        } else {
          state_ = State::kText;  // ESC and one byte: nothing this language uses
        }
        continue;
      case State::kCsi:
        if (b >= 0x30 && b <= 0x3F) {
          params_.push_back(c);
        } else if (b >= 0x20 && b <= 0x2F) {
          intermediate_ = c;
        } else {
          if (b >= 0x40 && b <= 0x7E) sequence(params_, intermediate_, c);
          state_ = State::kText;
        }
        continue;
      case State::kText:
        break;
    }
    switch (b) {
      case 0x1B:
        state_ = State::kEscape;
        partial_left_ = 0;
        break;
      case '\a':
        ++bells_;
        break;
      case '\b':
        if (col_ > 0) --col_;
        break;
      case '\r':
        col_ = 0;
        break;
      case '\n':
        if (row_ < rows_ - 1) ++row_;
        break;
      default:
        if (b >= 0x20) utf8_byte(b);
        break;
    }
  }
}

}  // namespace console::terminal::windows
