// libvterm behind a small interface for screen comparisons in tests.
#include "tests/support/vterm_screen.h"

#include <vterm.h>

#include <algorithm>
#include <utility>

namespace testsupport {

namespace {
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

int settermprop_thunk(VTermProp prop, VTermValue* val, void* user);
int bell_thunk(void* user);

const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, settermprop_thunk, bell_thunk, nullptr, nullptr, nullptr,
};
}  // namespace

struct VtermScreenAccess {
  static int prop(VtermScreen* s, VTermProp prop, VTermValue* val) {
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        s->visible_ = val->boolean != 0;
        break;
      case VTERM_PROP_CURSORSHAPE:
        s->shape_ = val->number;
        break;
      case VTERM_PROP_ALTSCREEN:
        s->altscreen_ = val->boolean != 0;
        break;
      case VTERM_PROP_MOUSE:
        s->mouse_ = static_cast<MouseReports>(val->number);
        break;
      default:
        break;
    }
    return 1;
  }
  static int bell(VtermScreen* s) {
    ++s->bells_;
    return 1;
  }
  static void output(VtermScreen* s, const char* bytes, size_t len) {
    s->replies_.append(bytes, len);
  }
};

namespace {
int settermprop_thunk(VTermProp prop, VTermValue* val, void* user) {
  return VtermScreenAccess::prop(static_cast<VtermScreen*>(user), prop, val);
}
int bell_thunk(void* user) {
  return VtermScreenAccess::bell(static_cast<VtermScreen*>(user));
}
void output_thunk(const char* bytes, size_t len, void* user) {
  VtermScreenAccess::output(static_cast<VtermScreen*>(user), bytes, len);
}
}  // namespace

VtermScreen::VtermScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  // Without a callback libvterm buffers answers in a small buffer and drops the excess.
  vterm_output_set_callback(vt_, output_thunk, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

void VtermScreen::resize(int rows, int cols) {
  vterm_set_size(vt_, rows, cols);
  // Shrinking with text below the cursor scrolls that text up and can leave libvterm's cursor
  // above row 1; a cursor-up is clamped by libvterm and brings it back onto the screen.
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  if (pos.row < 0) vterm_input_write(vt_, "\x1b[A", 3);
  vterm_screen_flush_damage(screen_);
  rows_ = rows;
  cols_ = cols;
}

std::string VtermScreen::up_key() const {
  // The key's bytes go out through the same callback as the replies; keep those apart.
  std::string pending;
  pending.swap(const_cast<VtermScreen*>(this)->replies_);
  vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
  std::string key;
  key.swap(const_cast<VtermScreen*>(this)->replies_);
  const_cast<VtermScreen*>(this)->replies_ = std::move(pending);
  return key;
}

std::string VtermScreen::click(int row, int col) const {
  // libvterm makes the report whether or not one was asked for.
  if (mouse_ == MouseReports::kNone) return {};
  std::string pending;
  pending.swap(const_cast<VtermScreen*>(this)->replies_);
  vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, 1, true, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, 1, false, VTERM_MOD_NONE);
  std::string bytes;
  bytes.swap(const_cast<VtermScreen*>(this)->replies_);
  const_cast<VtermScreen*>(this)->replies_ = std::move(pending);
  return bytes;
}

std::string VtermScreen::take_replies() {
  std::string out;
  out.swap(replies_);
  return out;
}

// libvterm takes only the first mode of a private mode set or reset (ESC [ ? 1006 ; 1000 h),
// where xterm takes each mode of the list; such a list is fed as one sequence per mode. The
// beginning of one cut off at the end of `bytes` is held until the rest comes, which
// libvterm would have waited for too.
void VtermScreen::feed(std::string_view bytes) {
  std::string in = std::move(held_);
  held_.clear();
  in.append(bytes);
  std::string out;
  std::size_t done = 0;
  for (std::size_t at = in.find('\x1b'); at != std::string::npos; at = in.find('\x1b', at + 1)) {
    std::size_t i = at + 1;
    if (i < in.size() && in[i] == '[') ++i;
    if (i < in.size() && in[i] == '?' && in[i - 1] == '[') ++i;
    const bool intro = i == at + 3;
    while (intro && i < in.size() && ((in[i] >= '0' && in[i] <= '9') || in[i] == ';')) ++i;
    if (i == in.size()) {  // cut off: more may make it a list
      out.append(in, done, at - done);
      held_ = in.substr(at);
      done = in.size();
      break;
    }
    if (!intro || (in[i] != 'h' && in[i] != 'l')) continue;
    std::string_view modes(in.data() + at + 3, i - at - 3);
    if (modes.find(';') == std::string_view::npos) continue;
    out.append(in, done, at - done);
    for (std::size_t start = 0; start <= modes.size();) {
      std::size_t end = std::min(modes.find(';', start), modes.size());
      out += "\x1b[?";
      out += modes.substr(start, end - start);
      out += in[i];
      start = end + 1;
    }
    done = i + 1;
    at = i;
  }
  out.append(in, std::min(done, in.size()));
  if (!out.empty()) vterm_input_write(vt_, out.data(), out.size());
  vterm_screen_flush_damage(screen_);
}

std::vector<std::string> VtermScreen::rows() const {
  std::vector<std::string> out;
  for (int r = 0; r < rows_; ++r) {
    std::string line;
    for (int c = 0; c < cols_; ++c) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
      // libvterm marks the right half of a wide glyph with chars[0] == -1 (width stays 1).
      if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;
      if (cell.chars[0] == 0) {
        line.push_back(' ');
        continue;
      }
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        append_utf8(line, cell.chars[i]);  // base character, then any combining marks
      }
    }
    out.push_back(line);
  }
  return out;
}

std::string VtermScreen::text() const {
  std::string out;
  for (const auto& row : rows()) {
    if (!out.empty()) out.push_back('\n');
    out += row;
  }
  return out;
}

CursorState VtermScreen::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return CursorState{pos.row + 1, pos.col + 1, visible_, shape_};
}

bool VtermScreen::any_styled_cell() const {
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
      const auto& a = cell.attrs;
      if (a.bold || a.underline || a.italic || a.blink || a.reverse || a.strike) return true;
      if (!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return true;
    }
  }
  return false;
}

}  // namespace testsupport
