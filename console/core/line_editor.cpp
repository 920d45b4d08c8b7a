// The line editor's key tables, editing actions and the drawing of the entry into the cells.
#include "console/core/line_editor.h"

#include <algorithm>
#include <array>
#include <utility>

namespace console::core {

namespace {

// Characters below 20h by code; every other character is typed as it is.
constexpr std::array<EditAction, 0x20> kControlActions = {
    EditAction::kNothing,           // 00: never delivered as a character
    EditAction::kType,              // 01 Ctrl+A
    EditAction::kWordLeft,          // 02 Ctrl+B
    EditAction::kBreak,             // 03 Ctrl+C
    EditAction::kType,              // 04 Ctrl+D
    EditAction::kEraseToEnd,        // 05 Ctrl+E
    EditAction::kWordRight,         // 06 Ctrl+F
    EditAction::kBell,              // 07 Ctrl+G
    EditAction::kBackspace,         // 08 Backspace, Ctrl+H
    EditAction::kTab,               // 09 Tab, Ctrl+I
    EditAction::kNothingInsertOff,  // 0A Ctrl+Enter, Ctrl+J
    EditAction::kStartOfText,       // 0B Ctrl+K
    EditAction::kBell,              // 0C Ctrl+L
    EditAction::kAccept,            // 0D Enter, Ctrl+M
    EditAction::kEndOfText,         // 0E Ctrl+N
    EditAction::kType,              // 0F Ctrl+O
    EditAction::kType,              // 10 Ctrl+P
    EditAction::kType,              // 11 Ctrl+Q
    EditAction::kInsertToggle,      // 12 Ctrl+R
    EditAction::kType,              // 13 Ctrl+S
    EditAction::kLabelRowToggle,    // 14 Ctrl+T
    EditAction::kEraseText,         // 15 Ctrl+U
    EditAction::kType,              // 16 Ctrl+V
    EditAction::kType,              // 17 Ctrl+W
    EditAction::kType,              // 18 Ctrl+X
    EditAction::kType,              // 19 Ctrl+Y
    EditAction::kType,              // 1A Ctrl+Z
    EditAction::kEraseText,         // 1B Esc
    EditAction::kCursorRight,       // 1C Ctrl+Backslash
    EditAction::kCursorLeft,        // 1D Ctrl+]
    EditAction::kBell,              // 1E Ctrl+^
    EditAction::kBell,              // 1F Ctrl+_
};

EditAction editing_key_action(std::uint8_t scan) {
  switch (scan) {
    case 0x47:
      return EditAction::kStartOfText;  // Home
    case 0x4F:
      return EditAction::kEndOfText;  // End
    case 0x4B:
      return EditAction::kCursorLeft;  // Left
    case 0x4D:
      return EditAction::kCursorRight;  // Right
    case 0x73:
      return EditAction::kWordLeft;  // Ctrl+Left
    case 0x74:
      return EditAction::kWordRight;  // Ctrl+Right
    case 0x75:
      return EditAction::kEraseToEnd;  // Ctrl+End
    case 0x52:
      return EditAction::kInsertToggle;  // Ins
    case 0x53:
      return EditAction::kDelete;  // Del
    default:
      return EditAction::kBell;  // Up, Down, Ctrl+Home, Ctrl+PgDn
  }
}

bool is_word_char(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// The actions before which insert mode is switched off.
bool ends_insert(EditAction action) {
  switch (action) {
    case EditAction::kAccept:
    case EditAction::kCursorLeft:
    case EditAction::kCursorRight:
    case EditAction::kWordLeft:
    case EditAction::kWordRight:
    case EditAction::kStartOfText:
    case EditAction::kEndOfText:
    case EditAction::kEraseToEnd:
    case EditAction::kEraseText:
    case EditAction::kBreak:
    case EditAction::kNothingInsertOff:
      return true;
    default:
      return false;
  }
}

}  // namespace

EditAction edit_action(KeyEvent key) {
  switch (key.kind) {
    case KeyKind::kBreak:
      return EditAction::kBreak;
    case KeyKind::kCharacter:
      return key.code < kControlActions.size() ? kControlActions[key.code] : EditAction::kType;
    case KeyKind::kExtended:
      switch (extended_group(key.code)) {
        case ExtendedGroup::kEditing:
          return editing_key_action(key.code);
        case ExtendedGroup::kFunction:
        case ExtendedGroup::kOther:
          return EditAction::kBell;
        default:
          return EditAction::kNothing;
      }
    default:
      return EditAction::kNothing;
  }
}

LineEditor::LineEditor(Screen& screen) : screen_(screen) {
  // A prompt that ended in the last column leaves the entry to start on the next row.
  if (screen_.col() > kWidth) screen_.end_line();
  start_row_ = screen_.row();
  start_col_ = screen_.col();
}

int LineEditor::take_bells() {
  return std::exchange(bells_, 0);
}

LineEditor::Status LineEditor::feed(KeyEvent key, bool more_waiting) {
  if (status_ != Status::kEditing) return status_;
  if (key.kind == KeyKind::kNone) {
    if (!more_waiting) put_held_group();
    return status_;
  }
  const EditAction action = edit_action(key);
  if (action == EditAction::kType) {
    held_.push_back(static_cast<char>(key.code));
    if (!more_waiting || held_.size() >= kGroupSize) put_held_group();
    return status_;
  }
  put_held_group();
  status_ = act(action);
  return status_;
}

void LineEditor::put_held_keys() {
  if (status_ == Status::kEditing) put_held_group();
}

void LineEditor::put_held_group() {
  if (held_.empty()) return;
  const std::string group = std::move(held_);
  held_.clear();
  Redraw redraw{};
  if (type(group, redraw)) draw(redraw);
}

LineEditor::Status LineEditor::act(EditAction action) {
  if (ends_insert(action)) insert_ = false;
  const std::size_t length = text_.size();
  switch (action) {
    case EditAction::kAccept:
      return Status::kAccepted;
    case EditAction::kBreak:
      return Status::kBreak;
    case EditAction::kCursorLeft:
      if (index_ > 0) --index_;
      break;
    case EditAction::kCursorRight:
      if (index_ < length) {
        ++index_;
      } else {
        Redraw redraw{};
        if (type(" ", redraw)) draw(redraw);
      }
      break;
    case EditAction::kWordLeft:
      index_ = word_left();
      break;
    case EditAction::kWordRight:
      index_ = word_right();
      break;
    case EditAction::kStartOfText:
      index_ = 0;
      break;
    case EditAction::kEndOfText:
      index_ = length;
      break;
    case EditAction::kEraseToEnd:
      draw(erase(index_, length - index_));
      break;
    case EditAction::kEraseText:
      index_ = 0;
      draw(erase(0, length));
      break;
    case EditAction::kBackspace:
      // At the start of the text the character under the cursor goes instead.
      if (length == 0) break;
      if (index_ > 0) --index_;
      draw(erase(index_, 1));
      break;
    case EditAction::kDelete:
      if (index_ < length) draw(erase(index_, 1));
      break;
    case EditAction::kTab: {
      Redraw redraw{};
      if (type(std::string(8 - index_ % 8, ' '), redraw)) draw(redraw);
      break;
    }
    case EditAction::kInsertToggle:
      insert_ = !insert_;
      break;
    case EditAction::kLabelRowToggle:
      screen_.set_label_row(!screen_.label_row());
      break;
    case EditAction::kBell:
      ++bells_;
      break;
    case EditAction::kType:
    case EditAction::kNothing:
    case EditAction::kNothingInsertOff:
      break;
  }
  move_to(index_);
  return Status::kEditing;
}

// A group goes in whole or not at all; past the longest entry it only rings.
bool LineEditor::type(const std::string& group, Redraw& redraw) {
  const std::size_t length = text_.size();
  const std::size_t new_length =
      insert_ ? length + group.size() : std::max(length, index_ + group.size());
  if (new_length > kLongest) {
    ++bells_;
    return false;
  }
  if (insert_) {
    text_.insert(index_, group);
  } else {
    text_.replace(index_, std::min(group.size(), length - index_), group);
  }
  redraw = Redraw{index_, length};
  index_ += group.size();
  return true;
}

LineEditor::Redraw LineEditor::erase(std::size_t at, std::size_t count) {
  const Redraw redraw{at, text_.size()};
  text_.erase(at, count);
  return redraw;
}

// Back to the first character of the nearest word that begins before the cursor.
std::size_t LineEditor::word_left() const {
  std::size_t i = index_;
  while (i > 0 && !is_word_char(text_[i - 1])) --i;
  while (i > 0 && is_word_char(text_[i - 1])) --i;
  return i;
}

// Past the rest of this word and what is not a word, to the next word character.
std::size_t LineEditor::word_right() const {
  std::size_t i = index_;
  while (i < text_.size() && is_word_char(text_[i])) ++i;
  while (i < text_.size() && !is_word_char(text_[i])) ++i;
  return i;
}

// Draws the text from the first changed character on, blanks the cells of characters
// that are gone, and leaves the screen cursor on the cursor index.
void LineEditor::draw(const Redraw& redraw) {
  const std::size_t end = std::max(text_.size(), redraw.old_length);
  for (std::size_t i = redraw.from; i < end; ++i) {
    if (i == redraw.from || screen_.col() > kWidth) move_to(i);
    screen_.put_glyph(i < text_.size() ? static_cast<std::uint8_t>(text_[i]) : ' ');
  }
  move_to(index_);
}

// Puts the screen cursor on the cell `i` places after the entry start; a cell below
// the text area first scrolls it up, and the entry start with it.
void LineEditor::move_to(std::size_t i) {
  const int offset = start_col_ - 1 + static_cast<int>(i);
  int row = start_row_ + offset / kWidth;
  while (row > kTextRows) {
    screen_.set_cursor(kTextRows, 1);
    screen_.end_line();
    --start_row_;
    --row;
  }
  screen_.set_cursor(row, offset % kWidth + 1);
}

}  // namespace console::core
