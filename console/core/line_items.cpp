// Taking a text item or a number item from a typed line, or saying why the line is refused.
#include "console/core/line_items.h"

#include <cstddef>

#include "console/core/number_rules.h"

namespace console::core {
namespace {

// Magnitudes from here up round beyond the largest single: it is FLT_MAX plus half its
// last place, and the tie goes to the even neighbour, which is infinity.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

}  // namespace

Refusal take_text_item(std::string_view line, std::string& item) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    item.clear();
    return Refusal::kNone;
  }
  if (line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) {
      item.assign(line.substr(start + 1));
      return Refusal::kNone;
    }
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return Refusal::kRedo;
    item.assign(line.substr(start + 1, close - start - 1));
    return Refusal::kNone;
  }
  // A comma means a second item, which a text entry never takes.
  if (line.find(',', start) != std::string_view::npos) return Refusal::kRedo;
  const std::size_t last = line.find_last_not_of(' ');
  item.assign(line.substr(start, last + 1 - start));
  return Refusal::kNone;
}

Refusal take_number_item(std::string_view line, float& value) {
  const NumberScan scan = scan_number(line);
  if (scan.error == NumberError::kOverflow) return Refusal::kOverflow;
  if (scan.error == NumberError::kTypeMismatch) return Refusal::kTypeMismatch;
  // Too large for single precision refuses the line even when other text follows.
  if (scan.value >= kSingleOverflow || scan.value <= -kSingleOverflow) return Refusal::kOverflow;
  for (std::size_t i = scan.end; i < line.size(); ++i) {
    if (!is_number_blank(static_cast<unsigned char>(line[i]))) return Refusal::kRedo;
  }
  const auto single = static_cast<float>(scan.value);
  // Below the smallest single the value may round to a signed zero; zero is zero.
  value = single == 0.0f ? 0.0f : single;
  return Refusal::kNone;
}

}  // namespace console::core
