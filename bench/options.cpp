// The benchmark's command line: --runs N, --quick, --wait-ms MS, --no-callgrind, --bin DIR.
#include "bench/options.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace bench {

namespace {

constexpr const char* kUsage =
    "usage: program_bench [--runs N] [--quick] [--wait-ms MS] [--no-callgrind] [--bin DIR]\n";

// strtol stops at the first character it cannot use, so `end` equal to `text` means no digits, as
// for "", and anything but the terminator there means trailing text, as in "12x". A number too big
// for long comes back as LONG_MAX, which the upper bound refuses without a look at errno; the
// bound also keeps the cast to int exact.
int positive_number(const char* text, const char* option) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 1'000'000) {
    throw std::runtime_error(std::string(option) + " wants a positive number, not \"" + text +
                             "\"");
  }
  return static_cast<int>(value);
}

}  // namespace

// --quick only changes the defaults, so --runs and --wait-ms win in either order.
Options parse_options(int argc, char** argv) {
  Options options;
  std::optional<int> runs;
  std::optional<int> wait_ms;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A value option that stands last matches no branch and ends in the throw below, so argv[++i]
    // cannot step past the arguments.
    bool has_value = i + 1 < argc;
    if (arg == "--quick") {
      quick = true;
    } else if (arg == "--no-callgrind") {
      options.callgrind = false;
    } else if (arg == "--runs" && has_value) {
      runs = positive_number(argv[++i], "--runs");
    } else if (arg == "--wait-ms" && has_value) {
      wait_ms = positive_number(argv[++i], "--wait-ms");
    } else if (arg == "--bin" && has_value) {
      options.bin_dir = argv[++i];
    } else {
      throw std::runtime_error("unknown or incomplete option \"" + std::string(arg) + "\"\n" +
                               kUsage);
    }
  }
  // With "--runs 7 --quick" this leaves 7 runs, 1 session and 100 ms.
  if (quick) {
    options.runs = 2;
    options.sessions = 1;
    options.wait_ms = 100;
  }
  if (runs) options.runs = *runs;
  if (wait_ms) options.wait_ms = *wait_ms;
  return options;
}

}  // namespace bench
