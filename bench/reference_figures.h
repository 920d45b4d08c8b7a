// The reference figures the targets were set against, measured once and not by this benchmark.
#pragma once

#include <string_view>

#include "bench/step_labels.h"
#include "bench/terminals.h"

namespace bench {

// One step on one terminal: the fewest bytes that make the terminal show the frame, and what
// a small ncurses program sends for it.
struct ReferenceBytes {
  std::string_view step;
  std::string_view term;
  int floor;
  int ncurses;
};

inline constexpr ReferenceBytes kReferenceBytes[] = {
    {kD5First, kXterm, 520, 612}, {kD5First, kLinux, 537, 629}, {kTyped, kXterm, 1, 1},
    {kTyped, kLinux, 1, 1},       {kCard, kXterm, 246, 260},    {kCard, kLinux, 246, 259},
    {kScroll, kXterm, 4, 15},     {kScroll, kLinux, 5, 15},
};

// The instructions a small ncurses program takes from exec to D5's first frame.
inline constexpr long long kNcursesInstructions = 1'100'000;

// Nullptr for a step that has no reference figures.
constexpr const ReferenceBytes* reference_bytes(std::string_view step, std::string_view term) {
  for (const ReferenceBytes& r : kReferenceBytes) {
    if (r.step == step && r.term == term) return &r;
  }
  return nullptr;
}

}  // namespace bench
