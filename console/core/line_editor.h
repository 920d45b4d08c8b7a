// The line editor: one typed entry as a state machine over key events, drawn into the cell model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/core/key_event.h"
#include "console/core/screen.h"

namespace console::core {

// What the line editor does with a key event (the extended-key and control-character tables).
enum class EditAction : std::uint8_t {
  kType,  // a plain character
  kAccept,
  kCursorLeft,
  kCursorRight,
  kWordLeft,
  kWordRight,
  kStartOfText,
  kEndOfText,
  kEraseToEnd,
  kEraseText,
  kBackspace,
  kDelete,
  kTab,
  kInsertToggle,
  kLabelRowToggle,
  kBreak,
  kNothing,
  kNothingInsertOff,  // Ctrl+Enter
  kBell,
};

EditAction edit_action(KeyEvent key);

// One entry, from the screen position right after the prompt to accept or break.
//
// Character i of the text stands i cells after the entry start, row by row. The screen
// cursor always stands on the cell of the cursor index; when the index is right after a
// character in column 80 that cell is column 1 of the next row, and reaching it below
// row 24 scrolls the text area (the entry start moves up one row with it).
//
// Typed characters may be held back while more keys wait and are then put in as one
// group; put_held_keys() puts them in before a wait, so that nothing stays held while the
// editor waits. A key event of kind kNone does the same when no other key waits, and is
// otherwise ignored.
class LineEditor {
 public:
  static constexpr std::size_t kLongest = 255;   // characters in one entry
  static constexpr std::size_t kGroupSize = 16;  // typed characters put in together

  // Begins an entry at the screen's cursor (right after the prompt and "? ").
  explicit LineEditor(Screen& screen);

  enum class Status : std::uint8_t { kEditing, kAccepted, kBreak };

  // Takes one key. `more_waiting`: another key is already waiting, so a typed
  // character may be held back to be put in with the next ones as one group.
  // Once the entry has ended, further keys are ignored and the final status returned.
  Status feed(KeyEvent key, bool more_waiting);
  // Puts in the characters held back for a group, before the editor waits for a key.
  void put_held_keys();

  const std::string& text() const { return text_; }  // the entry so far (bytes 1..255)
  std::size_t index() const { return index_; }       // the cursor index
  // Insert mode (the cursor mark is a block), else overwrite (underline).
  bool insert() const { return insert_; }
  int take_bells();  // bells asked for since the last call; the caller sounds them
  int start_row() const { return start_row_; }
  int start_col() const { return start_col_; }

 private:
  // What a state change leaves to be drawn: the text from `from` on, and the cells of
  // characters that were there up to `old_length` and are gone now.
  struct Redraw {
    std::size_t from;
    std::size_t old_length;
  };

  Status act(EditAction action);
  void put_held_group();
  // The state changes; each returns what has to be drawn again, if anything.
  bool type(const std::string& group, Redraw& redraw);
  Redraw erase(std::size_t at, std::size_t count);
  std::size_t word_left() const;
  std::size_t word_right() const;

  void draw(const Redraw& redraw);
  void move_to(std::size_t i);

  Screen& screen_;
  std::string text_;
  std::string held_;  // typed characters not yet put in
  std::size_t index_ = 0;
  bool insert_ = false;
  int bells_ = 0;
  int start_row_ = 1;
  int start_col_ = 1;
  Status status_ = Status::kEditing;
};

}  // namespace console::core
