// Fuzz target: take_text_item on arbitrary typed lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/core/line_items.h"

namespace {

using console::core::Refusal;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // A marker that a refusal must leave as it is; it is no part of any line.
  const std::string untouched(300, '\x01');
  std::string item = untouched;
  const Refusal refusal = console::core::take_text_item(line, item);
  // A text item is taken or the line is redone; the number refusals never come here.
  require(refusal == Refusal::kNone || refusal == Refusal::kRedo);
  if (refusal == Refusal::kRedo) {
    require(item == untouched);
    return 0;
  }
  // The item is a piece of the line, so never longer than it.
  require(item.size() <= line.size());
  require(line.find(item) != std::string_view::npos);

  // The same line gives the same answer whatever the item held before.
  std::string again = "previous";
  require(console::core::take_text_item(line, again) == Refusal::kNone);
  require(again == item);
  return 0;
}
