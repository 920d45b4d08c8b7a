// The keyboard operations: line input with its prompt-and-read cycle, text_value,
// poll_key and wait_for_key.
#include <unistd.h>

#include "console/console_state.h"
#include "console/errors.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/line_items.h"
#include "console/number_rules.h"
#include "console/signals.h"
#include "console/tty.h"

namespace console {

namespace {
// The bell goes where the operating system's console output goes: the terminal,
// or a redirected standard output.
void ring_bells(int count) {
  ConsoleState& s = state();
  for (; count > 0; --count) {
    if (s.out.to_stdout()) {
      s.out.stdout_bytes().push_back('\a');
    } else {
      tty::write_all(STDOUT_FILENO, "\a");
    }
  }
}

// Writes the prompt and "? ", lets the user edit one line, and ends it: the
// accepted text also goes to a redirected standard output.
std::string read_line(std::string_view prompt, std::uint16_t call_offset) {
  ConsoleState& s = state();
  use_display();
  for (char ch : prompt) s.out.put_char(static_cast<std::uint8_t>(ch));
  s.out.put_char('?');
  s.out.put_char(' ');

  LineEditor editor(s.screen);
  for (;;) {
    keyboard::Taken taken = keyboard::take_key(false);
    if (taken.what == keyboard::Take::kNoKey) {
      // Nothing waits: characters held back for a group go in before the wait.
      editor.feed(KeyEvent{}, false);
      s.mark_shown = true;
      s.mark_shape = editor.insert() ? CursorShape::kBlock : CursorShape::kUnderline;
      taken = keyboard::take_key(true);
      s.mark_shown = false;
    }
    if (taken.what == keyboard::Take::kEnd) {
      report_error(static_cast<int>(Error::kInputPastEnd), call_offset);
    }
    LineEditor::Status status = editor.feed(taken.key, keyboard::key_waiting());
    ring_bells(editor.take_bells());
    if (status == LineEditor::Status::kBreak) stop_on_break();
    if (status == LineEditor::Status::kAccepted) break;
  }

  if (s.out.to_stdout()) {
    s.out.stdout_bytes() += editor.text();
    s.out.end_line();
    s.screen.end_line();
  } else {
    s.out.end_line();
  }
  return editor.text();
}

std::string_view refusal_message(Refusal r) {
  switch (r) {
    case Refusal::kOverflow:
      return error_text(static_cast<int>(Error::kOverflow));
    case Refusal::kTypeMismatch:
      return error_text(static_cast<int>(Error::kTypeMismatch));
    default:
      return {};
  }
}

// Below the refused line: an empty row, the message if there is one,
// "Redo from start", and the prompt comes next.
void refuse(Refusal r) {
  TextOutput& out = state().out;
  if (std::string_view message = refusal_message(r); !message.empty()) {
    out.end_line();
    out.print_text(message);
  }
  out.end_line();
  out.print_text("Redo from start");
  out.end_line();
}
}  // namespace

std::string input_text(std::string_view prompt, std::uint16_t call_offset) {
  for (;;) {
    std::string item;
    Refusal r = take_text_item(read_line(prompt, call_offset), item);
    if (r == Refusal::kNone) return item;
    refuse(r);
  }
}

float input_number(std::string_view prompt, std::uint16_t call_offset) {
  for (;;) {
    float value = 0;
    Refusal r = take_number_item(read_line(prompt, call_offset), value);
    if (r == Refusal::kNone) return value;
    refuse(r);
  }
}

double text_value(std::string_view text, std::uint16_t call_offset) {
  NumberScan n = scan_number(text);
  if (n.error == NumberError::kOverflow) {
    report_error(static_cast<int>(Error::kOverflow), call_offset);
  }
  if (n.error == NumberError::kTypeMismatch) {
    report_error(static_cast<int>(Error::kTypeMismatch), call_offset);
  }
  return n.value;
}

std::string poll_key() {
  ConsoleState& s = state();
  if (!s.stdin_console) {
    int b = keyboard::read_input_byte();
    while (b == keyboard::kInterrupted) {
      signals::take_interrupt();  // Ctrl+Break is no key here
      b = keyboard::read_input_byte();
    }
    if (b < 0) end_program();
    return std::string(1, static_cast<char>(b));
  }
  for (;;) {
    keyboard::Taken taken = keyboard::take_key(false);
    if (taken.what == keyboard::Take::kEnd) end_program();
    if (taken.what == keyboard::Take::kNoKey) return {};
    // Ctrl+Break is no key here: look again.
    if (taken.key.kind != KeyKind::kBreak) return poll_text(taken.key);
  }
}

void wait_for_key() {
  if (!state().stdin_console) {
    poll_key();  // never empty: a byte, or the end of the program
    return;
  }
  for (;;) {
    keyboard::Taken taken = keyboard::take_key(true);
    if (taken.what == keyboard::Take::kEnd) end_program();
    // Ctrl+Break and key words that are no key do not end the wait.
    if (taken.key.kind == KeyKind::kCharacter || taken.key.kind == KeyKind::kExtended) return;
  }
}

}  // namespace console
