// The Markdown report: one section per measure, then the targets met, missed or not measured.
#pragma once

#include <string>
#include <vector>

#include "bench/file_sizes.h"
#include "bench/frame_bytes.h"
#include "bench/idle_cpu.h"
#include "bench/options.h"
#include "bench/peak_memory.h"
#include "bench/start_instructions.h"
#include "bench/start_time.h"

namespace bench {

struct Measurements {
  std::vector<ByteResults> bytes;  // one per terminal
  StartTimes times;
  StartInstructions instructions;
  IdleCpu idle;
  std::vector<PeakMemory> memory;
  std::vector<FileSize> files;
};

std::string write_report(const Options& options, const Measurements& m);

}  // namespace bench
