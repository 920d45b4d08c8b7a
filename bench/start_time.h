// Time from just before fork to the first frame, and across the hand-over.
#pragma once

#include <vector>

#include "bench/frame_bytes.h"
#include "bench/options.h"

namespace bench {

// Milliseconds, one sample per round.
struct StartTimes {
  std::vector<double> true_ms, frame_writer_ms, d5_ms, menu_ms, hand_over_ms;
};

StartTimes measure_start_times(const Options& options, const FirstFrames& in);

}  // namespace bench
