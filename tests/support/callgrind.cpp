// Reading the instruction count out of a callgrind output file.
#include "tests/support/callgrind.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace testsupport {

// Scans line by line and returns at the first "summary:" count. A "totals:" count is only kept as
// a fallback, the last one winning, so a summary counts even when it comes later.
std::optional<long long> callgrind_instructions(const std::string& path) {
  std::ifstream file(path);
  std::optional<long long> totals;
  for (std::string line; std::getline(file, line);) {
    for (std::string_view key : {"summary:", "totals:"}) {
      if (!line.starts_with(key)) continue;
      long long count = std::strtoll(line.c_str() + key.size(), nullptr, 10);
      if (key == "summary:") return count;
      totals = count;
    }
  }
  return totals;
}

}  // namespace testsupport
