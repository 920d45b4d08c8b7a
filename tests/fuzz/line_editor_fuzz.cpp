// Fuzz target: the LineEditor driven by arbitrary key events, checked against the cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/core/key_event.h"
#include "console/core/line_editor.h"
#include "console/core/screen.h"

namespace {

using console::core::KeyEvent;
using console::core::KeyKind;
using console::core::LineEditor;
using console::core::Screen;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

// Every scan code the console lists as an extended key.
const std::vector<std::uint8_t>& listed_scans() {
  static const std::vector<std::uint8_t> scans = [] {
    std::vector<std::uint8_t> all;
    for (int s = 0; s <= 0xFF; ++s) {
      const auto scan = static_cast<std::uint8_t>(s);
      if (console::core::extended_group(scan) != console::core::ExtendedGroup::kNotListed) {
        all.push_back(scan);
      }
    }
    return all;
  }();
  return scans;
}

// What the prompt shows in column `col`, so that the cells before the entry are known.
std::uint8_t prompt_glyph(int col) {
  return static_cast<std::uint8_t>('A' + (col - 1) % 26);
}

struct Place {
  int row;
  int col;
};

// The cell `i` places after the entry start, row by row.
Place place_of(const LineEditor& editor, std::size_t i) {
  const int offset = editor.start_col() - 1 + static_cast<int>(i);
  return {editor.start_row() + offset / console::core::kWidth, offset % console::core::kWidth + 1};
}

// What the checks need to know besides the editor and the screen.
struct Entry {
  bool prompt_above = false;  // the prompt filled its row and the entry began on the next
  std::size_t longest = 0;    // the longest the text has been: its cells were drawn
};

// The text area holds the prompt, the text from the entry start on, and blanks: cells of
// characters that are gone are blanked, and the screen cursor is on the cursor index.
// Only the rows the entry has reached are looked at unless `whole_screen`: the rest stay
// blank unless the editor writes where it should not, which a later whole look finds.
void check(const Screen& screen, LineEditor& editor, Entry& entry, bool whole_screen) {
  const std::string& text = editor.text();
  require(text.size() <= LineEditor::kLongest);
  require(text.find('\0') == std::string::npos);  // the entry holds bytes 1..255
  require(editor.index() <= text.size());
  require(editor.take_bells() >= 0);
  require(editor.take_bells() == 0);  // taken bells are gone

  // The entry and its cursor cell stay inside the text area.
  require(editor.start_row() >= 1 && editor.start_row() <= console::core::kTextRows);
  require(editor.start_col() >= 1 && editor.start_col() <= console::core::kWidth);
  const Place cursor = place_of(editor, editor.index());
  require(cursor.row <= console::core::kTextRows);
  require(place_of(editor, text.size()).row <= console::core::kTextRows + 1);
  require(screen.row() == cursor.row && screen.col() == cursor.col);

  entry.longest = std::max(entry.longest, text.size());
  const int prompt_row = editor.start_row() - (entry.prompt_above ? 1 : 0);
  const int prompt_end = entry.prompt_above ? console::core::kWidth + 1 : editor.start_col();
  const int first_row = whole_screen ? 1 : std::max(1, prompt_row);
  const int last_row =
      whole_screen ? console::core::kTextRows
                   : std::min(console::core::kTextRows, place_of(editor, entry.longest).row);
  for (int row = first_row; row <= last_row; ++row) {
    for (int col = 1; col <= console::core::kWidth; ++col) {
      // The text index this cell stands for, when it is at or after the entry start.
      const int offset =
          (row - editor.start_row()) * console::core::kWidth + col - editor.start_col();
      std::uint8_t expected = ' ';
      if (offset >= 0) {
        if (static_cast<std::size_t>(offset) < text.size()) {
          expected = static_cast<std::uint8_t>(text[static_cast<std::size_t>(offset)]);
        }
      } else if (row == prompt_row && col < prompt_end) {
        expected = prompt_glyph(col);
      }
      require(screen.cell(row, col).ch == expected);
    }
  }
}

// Once the entry has ended, further keys are ignored and the final status returned.
void check_ended(const Screen& screen, LineEditor& editor, Entry& entry,
                 LineEditor::Status status) {
  check(screen, editor, entry, /*whole_screen=*/true);
  const std::string text = editor.text();
  const std::size_t index = editor.index();
  static constexpr KeyEvent kLater[] = {
      {KeyKind::kCharacter, 'x'}, {KeyKind::kCharacter, 0x15}, {KeyKind::kExtended, 0x4B}, {}};
  for (const KeyEvent& key : kLater) {
    require(editor.feed(key, false) == status);
    require(editor.text() == text && editor.index() == index);
  }
  check(screen, editor, entry, /*whole_screen=*/true);
}

// A key event from two input bytes; `a` picks the kind, `b` the code.
KeyEvent key_of(std::uint8_t a, std::uint8_t b) {
  switch ((a & 0x7F) % 8) {
    case 0:
    case 1:
    case 2:  // a character; code 0 is never delivered as one
      return b == 0 ? KeyEvent{} : KeyEvent{KeyKind::kCharacter, b};
    case 3:  // a control character
      return KeyEvent{KeyKind::kCharacter, static_cast<std::uint8_t>(1 + b % 0x1F)};
    case 4: {  // a listed extended key
      const std::vector<std::uint8_t>& scans = listed_scans();
      return KeyEvent{KeyKind::kExtended, scans[b % scans.size()]};
    }
    case 5: {  // a key word as the keyboard delivers it, marked as the PC marks them
      static constexpr std::uint8_t kMarks[] = {0x00, 0xE0, 0xF0};
      return console::core::key_event(console::core::KeyWord{kMarks[(a >> 3) % 3], b});
    }
    case 6:  // a key that was dropped: it puts a held group in
      return KeyEvent{};
    default:  // Ctrl+Break, now and then
      return b < 16 ? KeyEvent{KeyKind::kBreak, 0} : KeyEvent{KeyKind::kCharacter, ' '};
  }
}

}  // namespace

// Bytes 0 and 1 place the entry start (row 1..24, column 1..81, where 81 is a prompt that
// ended in the last column); each later pair is one key, bit 7 of its first byte saying
// whether another key waits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int row = data[0] % console::core::kTextRows + 1;
  const int col = data[1] % (console::core::kWidth + 1) + 1;
  Screen screen;
  screen.set_cursor(row, 1);
  for (int c = 1; c < col; ++c) screen.put_glyph(prompt_glyph(c));
  require(screen.row() == row && screen.col() == col);

  LineEditor editor(screen);
  Entry entry;
  entry.prompt_above = col > console::core::kWidth;
  check(screen, editor, entry, /*whole_screen=*/true);
  std::size_t keys = 0;
  for (std::size_t i = 2; i + 1 < size; i += 2) {
    const bool more_waiting = (data[i] & 0x80) != 0;
    const LineEditor::Status status = editor.feed(key_of(data[i], data[i + 1]), more_waiting);
    // All 24 rows after every key would slow the fuzzing down; every 32nd key does.
    check(screen, editor, entry, /*whole_screen=*/++keys % 32 == 0);
    if (status != LineEditor::Status::kEditing) {
      check_ended(screen, editor, entry, status);
      return 0;
    }
  }
  // No key waits any more: a held group goes in, and the cells must show it.
  editor.feed(KeyEvent{}, false);
  check(screen, editor, entry, /*whole_screen=*/true);
  return 0;
}
