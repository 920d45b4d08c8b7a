// The keyboard operations the programs call: line input with its prompt-and-read cycle,
// text_value, poll_key and wait_for_key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/core/line_editor.h"
#include "console/core/line_items.h"
#include "console/core/pointer.h"
#include "console/display.h"
#include "console/endings.h"
#include "console/keyboard.h"

namespace console {

// Gives programs one object through which to read lines, numbers and single keys. It holds only
// references to the display, keyboard and endings, so no typed text is kept in it between calls.
class LineInput {
 public:
  LineInput(Display& display, Keyboard& keyboard, Endings& endings)
      : display_(display), keyboard_(keyboard), endings_(endings) {}

  std::string input_text(std::string_view prompt, std::uint16_t call_offset);
  float input_number(std::string_view prompt, std::uint16_t call_offset);
  double text_value(std::string_view text, std::uint16_t call_offset);
  std::string poll_key();
  void wait_for_key();

 private:
  std::string read_line(std::string_view prompt, std::uint16_t call_offset);
  void refuse(core::Refusal r);
  // The editor comes in by reference because the line being typed is not a member of this class.
  bool type_entry(core::LineEditor& editor, const core::PointerEvent& e);

  // The three objects are borrowed and must outlive this one; being references, they also rule out
  // assigning one LineInput to another.
  Display& display_;
  Keyboard& keyboard_;
  Endings& endings_;
};

}  // namespace console
