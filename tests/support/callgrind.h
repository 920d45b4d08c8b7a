// What callgrind counted: the instructions in one of its output files.
#pragma once

#include <optional>
#include <string>

namespace testsupport {

// The count of the file's "summary:" line ("totals:" in files that have no summary);
// nullopt when the file cannot be read or holds neither.
std::optional<long long> callgrind_instructions(const std::string& path);

}  // namespace testsupport
