// Instructions (callgrind) from exec to the first frame and across the hand-over.
#pragma once

#include <string>

#include "bench/frame_bytes.h"
#include "bench/options.h"

namespace bench {

struct StartInstructions {
  // Why nothing was measured (--no-callgrind, or no valgrind); empty when measured.
  std::string skipped;
  long long true_run = 0;
  long long frame_writer_run = 0;
  long long d5_first = 0;
  long long menu_first = 0;
  long long hand_over = 0;
};

StartInstructions measure_start_instructions(const Options& options, const FirstFrames& in);

}  // namespace bench
