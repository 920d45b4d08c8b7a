// Bytes and write calls per step: the menu, the hand-over, the D5 list and card, a scroll.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bench/options.h"

namespace bench {

// One labelled step over all sessions on one terminal.
struct StepSamples {
  std::string_view label;
  std::vector<double> bytes;
  std::vector<double> writes;
  bool writes_unknown = false;  // some session could not count them
};

struct ByteResults {
  std::string term;
  std::vector<StepSamples> steps;  // in the order they were first taken
  std::string d5_first_frame;      // from the first session
  std::size_t menu_first_bytes = 0;
  std::size_t hand_over_bytes = 0;
};

ByteResults measure_bytes(const Options& options, const std::string& term);

// What the later measures wait for, taken from the first sessions on one terminal: D5's first
// frame (which frame_writer also writes), and how many bytes the menu's first frame and the
// hand-over bring.
struct FirstFrames {
  std::string d5_frame;
  std::size_t d5_bytes = 0;
  std::size_t menu_bytes = 0;
  std::size_t hand_over_bytes = 0;
};

// Throws when D5's first frame is empty or could not go through the environment.
FirstFrames first_frames(const ByteResults& results);

}  // namespace bench
