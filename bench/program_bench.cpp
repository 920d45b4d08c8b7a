// The whole-program benchmark's main: runs each measure in turn and prints the report.
#include <cstdio>
#include <exception>

#include "bench/file_sizes.h"
#include "bench/frame_bytes.h"
#include "bench/idle_cpu.h"
#include "bench/launches.h"
#include "bench/options.h"
#include "bench/peak_memory.h"
#include "bench/report.h"
#include "bench/start_instructions.h"
#include "bench/start_time.h"
#include "bench/terminals.h"

namespace {

// A missed target is reported, not a failure: the exit status says only whether every measure ran.
void run(const bench::Options& options) {
  bench::check_files(options);
  bench::Measurements m;
  for (const char* term : {bench::kXterm, bench::kLinux}) {
    std::fprintf(stderr, "program_bench: bytes and writes, TERM=%s\n", term);
    m.bytes.push_back(bench::measure_bytes(options, term));
  }
  // The start measures wait for the frames the xterm sessions saw.
  bench::FirstFrames in = bench::first_frames(m.bytes.front());
  std::fprintf(stderr, "program_bench: timing, %d round(s)\n", options.runs);
  m.times = bench::measure_start_times(options, in);
  m.instructions = bench::measure_start_instructions(options, in);
  std::fprintf(stderr, "program_bench: processor time while waiting, memory\n");
  m.idle = bench::measure_idle_cpu(options);
  m.memory = bench::measure_peak_memory(options, in);
  m.files = bench::measure_file_sizes(options);
  std::fputs(bench::write_report(options, m).c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    run(bench::parse_options(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "program_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
