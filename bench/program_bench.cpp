// The whole-program benchmark: runs each measure in turn and writes the figures as Markdown
// tables, to standard output and, with --table FILE, to that file (which scripts/bench.sh
// puts into the README).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "bench/figures.h"
#include "bench/launches.h"
#include "bench/measures.h"

namespace {

using namespace bench;

constexpr const char* kUsage =
    "usage: program_bench [--runs N] [--quick] [--wait-ms MS] [--no-callgrind] [--table FILE]";

// Takes the whole of `text` or throws: "5" passes, while "", "5x", "0" and "1000001" do not.
// Values outside long are clamped by strtol and so fail the range test too.
int positive_number(const char* text, std::string_view option) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 1'000'000) {
    throw std::runtime_error(std::string(option) + " wants a positive number, not \"" + text +
                             "\"");
  }
  return static_cast<int>(value);
}

// --quick only changes the defaults, so --runs and --wait-ms win in either order.
Options parse_options(int argc, char** argv) {
  Options options;
  // Kept apart from `options` until all arguments are read, because a value given by hand must be
  // told from a default.
  std::optional<int> runs, wait_ms;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--quick") {
      quick = true;
    } else if (arg == "--no-callgrind") {
      options.callgrind = false;
    } else if (arg == "--runs" && has_value) {
      // `arg` still views the option's own name after ++i, so the error message names the option
      // and not its value.
      runs = positive_number(argv[++i], arg);
    } else if (arg == "--wait-ms" && has_value) {
      wait_ms = positive_number(argv[++i], arg);
    } else if (arg == "--table" && has_value) {
      options.table_file = argv[++i];
    } else {
      throw std::runtime_error("unknown or incomplete option \"" + std::string(arg) + "\"\n" +
                               kUsage);
    }
  }
  if (quick) {
    options.runs = 2;
    options.sessions = 1;
    options.wait_ms = 100;
  }
  if (runs) options.runs = *runs;
  if (wait_ms) options.wait_ms = *wait_ms;
  return options;
}

// stat follows symbolic links, so a linked program counts with the size of the file it leads to.
long long file_size(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path);
  return static_cast<long long>(info.st_size);
}

// Each build's column gets its five sizes in the order of the inner list, while the peer and the
// frame writer get one each. /bin/true gets none.
void measure_file_sizes(Figures& figures) {
  for (std::size_t b = 0; b < std::size(kBuildDirs); ++b) {
    for (const char* name : {"DAZIDO.EXE", "D5.EXE", "D6.EXE", "D7.EXE", "D8.EXE"}) {
      figures.columns[b].file_bytes.push_back(file_size(program_path(kBuildDirs[b], name)));
    }
  }
  figures.columns[kPeerColumn].file_bytes.push_back(file_size(kNcursesPeer));
  figures.columns[kWriterColumn].file_bytes.push_back(file_size(kFrameWriter));
}

// Files are checked first, so that a program that cannot be run stops the benchmark before the
// long measures. The byte measure must come before the others that take `in`, since it returns the
// first frames they wait for. Progress goes to stderr, which leaves stdout with nothing but the
// table.
void run(const Options& options) {
  check_files();
  Figures figures;
  std::fprintf(stderr, "program_bench: bytes and writes per step\n");
  FirstFrames in = measure_bytes(options, figures);
  std::fprintf(stderr, "program_bench: timing, %d round(s)\n", options.runs);
  measure_start_times(options, in, figures);
  std::fprintf(stderr, "program_bench: instructions under callgrind\n");
  measure_start_instructions(options, in, figures);
  std::fprintf(stderr, "program_bench: processor time while waiting, memory, file sizes\n");
  measure_idle_cpu(options, figures);
  measure_peak_memory(in, figures);
  measure_file_sizes(figures);
  std::string table = figures_table(figures, options.runs, options.sessions, options.wait_ms);
  std::fputs(table.c_str(), stdout);
  // The table is already on stdout by now, so a file that cannot be written does not lose the
  // figures. A failed open leaves the stream in a failed state, so the one test after flush
  // catches that as well as a failed write.
  if (!options.table_file.empty()) {
    std::ofstream file(options.table_file);
    file << table;
    if (!file.flush()) throw std::runtime_error("cannot write " + options.table_file);
  }
}

}  // namespace

// Bad options and failures in a measure both arrive here as exceptions and end in exit code 1,
// with the reason on stderr.
int main(int argc, char** argv) {
  try {
    run(parse_options(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "program_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
