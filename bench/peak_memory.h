// Peak memory of the programs at their first frames, after a card, and over a whole run.
#pragma once

#include <string>
#include <vector>

#include "bench/frame_bytes.h"
#include "bench/options.h"

namespace bench {

struct PeakMemory {
  std::string name;
  long kib = 0;
  const char* source = "";  // where the figure comes from
  bool is_program = true;   // false for a stand-in
};

std::vector<PeakMemory> measure_peak_memory(const Options& options, const FirstFrames& in);

}  // namespace bench
