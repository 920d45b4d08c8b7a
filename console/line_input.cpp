// Line input: the prompt, the line editor fed with keys, and the item taken from the line.
#include "console/line_input.h"

#include "console/core/errors.h"
#include "console/core/line_editor.h"
#include "console/core/line_items.h"
#include "console/core/number_rules.h"
#include "console/pointing.h"
#include "console/waiting.h"

namespace console {

using core::Error;
using core::KeyKind;
using core::LineEditor;
using core::Refusal;

// Writes the prompt and "? ", lets the user edit one line, and ends it: the accepted text
// also goes to a redirected standard output.
std::string LineInput::read_line(std::string_view prompt, std::uint16_t call_offset) {
  core::TextOutput& out = display_.out();
  display_.start_drawing();
  for (char ch : prompt) out.put_char(static_cast<std::uint8_t>(ch));
  out.put_char('?');
  out.put_char(' ');

  LineEditor editor(display_.screen());
  for (;;) {
    Taken taken = next_key(display_, keyboard_, false);
    if (taken.what == Take::kNoKey) {
      // Nothing waits: characters held back for a group go in before the wait.
      editor.put_held_keys();
      display_.show_mark(editor.insert() ? core::CursorShape::kBlock
                                         : core::CursorShape::kUnderline);
      taken = next_key(display_, keyboard_, true);
      display_.hide_mark();
    }
    if (taken.what == Take::kEnd) endings_.report_error(Error::kInputPastEnd, call_offset);
    if (taken.what == Take::kPointer && !type_entry(editor, taken.pointer)) continue;
    LineEditor::Status status = taken.what == Take::kPointer
                                    ? LineEditor::Status::kAccepted
                                    : editor.feed(taken.key, keyboard_.key_waiting());
    for (int bells = editor.take_bells(); bells > 0; --bells) display_.bell();
    if (status == LineEditor::Status::kBreak) endings_.stop_on_break();
    if (status == LineEditor::Status::kAccepted) break;
  }

  out.end_typed_line(editor.text());
  return editor.text();
}

// A press on an entry: what was typed is erased (Esc) and the entry's number typed and
// accepted (Enter), exactly as if those keys had come. False for a press that picks none.
bool LineInput::type_entry(core::LineEditor& editor, const core::PointerEvent& e) {
  const std::optional<std::string> number = entry_pressed(display_, e);
  if (!number) return false;
  constexpr std::uint8_t kEsc = 0x1B;
  constexpr std::uint8_t kEnter = 0x0D;
  editor.feed({KeyKind::kCharacter, kEsc}, true);
  for (char digit : *number)
    editor.feed({KeyKind::kCharacter, static_cast<std::uint8_t>(digit)}, true);
  return editor.feed({KeyKind::kCharacter, kEnter}, false) == LineEditor::Status::kAccepted;
}

// Below the refused line: an empty row, the message if there is one, "Redo from start",
// and the prompt comes next.
void LineInput::refuse(Refusal r) {
  core::TextOutput& out = display_.out();
  if (r == Refusal::kOverflow || r == Refusal::kTypeMismatch) {
    out.end_line();
    out.print_text(
        core::error_text(r == Refusal::kOverflow ? Error::kOverflow : Error::kTypeMismatch));
  }
  out.end_line();
  out.print_text("Redo from start");
  out.end_line();
}

std::string LineInput::input_text(std::string_view prompt, std::uint16_t call_offset) {
  for (;;) {
    std::string item;
    Refusal r = core::take_text_item(read_line(prompt, call_offset), item);
    if (r == Refusal::kNone) return item;
    refuse(r);
  }
}

float LineInput::input_number(std::string_view prompt, std::uint16_t call_offset) {
  for (;;) {
    float value = 0;
    Refusal r = core::take_number_item(read_line(prompt, call_offset), value);
    if (r == Refusal::kNone) return value;
    refuse(r);
  }
}

double LineInput::text_value(std::string_view text, std::uint16_t call_offset) {
  core::NumberScan n = core::scan_number(text);
  if (n.error == core::NumberError::kOverflow) endings_.report_error(Error::kOverflow, call_offset);
  if (n.error == core::NumberError::kTypeMismatch) {
    endings_.report_error(Error::kTypeMismatch, call_offset);
  }
  return n.value;
}

std::string LineInput::poll_key() {
  // A redirected input always has a byte for a poll, or ends the program.
  bool wait = !keyboard_.from_terminal();
  for (;;) {
    Taken taken = next_key(display_, keyboard_, wait);
    if (taken.what == Take::kEnd) endings_.end_program();
    if (taken.what == Take::kNoKey) return {};
    // A press on the screen is Enter; any other mouse report is no key.
    if (taken.what == Take::kPointer) {
      if (!press_is_key(display_, taken.pointer)) continue;
      taken.key = {KeyKind::kCharacter, '\r'};
    }
    // Ctrl+Break is no key here: look again.
    if (taken.key.kind == KeyKind::kBreak) continue;
    if (!keyboard_.from_terminal()) return std::string(1, static_cast<char>(taken.key.code));
    return core::poll_text(taken.key);
  }
}

void LineInput::wait_for_key() {
  for (;;) {
    Taken taken = next_key(display_, keyboard_, true);
    if (taken.what == Take::kEnd) endings_.end_program();
    // A press on the screen ends it as Enter would; no other mouse report does.
    if (taken.what == Take::kPointer) {
      if (press_is_key(display_, taken.pointer)) return;
      continue;
    }
    // Ctrl+Break and key words that are no key do not end the wait; a redirected input
    // ends it with any byte.
    if (!keyboard_.from_terminal() && taken.key.kind != KeyKind::kBreak) return;
    if (taken.key.kind == KeyKind::kCharacter || taken.key.kind == KeyKind::kExtended) return;
  }
}

}  // namespace console
