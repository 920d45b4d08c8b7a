// Taking the one item a typed line must hold: a text item or a number item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console::core {

// Why a typed line is refused. kRedo refuses it with no message of its own; kOverflow and
// kTypeMismatch name the message shown before the line is asked for again.
enum class Refusal : std::uint8_t { kNone, kRedo, kOverflow, kTypeMismatch };

// The text item of a typed line: kNone with `item` set, or kRedo with `item` untouched.
Refusal take_text_item(std::string_view line, std::string& item);

// The number item of a typed line, in single precision: kNone with `value` set, or the
// refusal with `value` untouched.
Refusal take_number_item(std::string_view line, float& value);

}  // namespace console::core
