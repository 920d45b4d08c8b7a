// The sizes of the program files and of frame_writer.
#pragma once

#include <string>
#include <vector>

#include "bench/options.h"

namespace bench {

struct FileSize {
  std::string name;
  long long bytes = 0;
};

std::vector<FileSize> measure_file_sizes(const Options& options);

}  // namespace bench
