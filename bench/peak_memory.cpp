// Peak memory: VmHWM of a program waiting for a key, ru_maxrss of one that ends by itself.
#include <optional>
#include <stdexcept>

#include "bench/measures.h"
#include "bench/program_session.h"
#include "tests/support/proc_reader.h"

namespace bench {

namespace {

// Once it waits after `keys`.
long peak_when_waiting(const Launch& launch, std::string_view keys = {}) {
  ProgramSession child(launch);
  child.wait_idle(kStepMs, launch.argv[0] + " first frame");
  for (char key : keys) {
    child.send(std::string_view(&key, 1));
    child.wait_idle(kStepMs, launch.argv[0] + " after a key");
  }
  std::optional<long> kib = testsupport::peak_resident_kib(child.pid());
  if (!kib) throw std::runtime_error("no VmHWM for " + launch.argv[0]);
  return *kib;
}

// ru_maxrss also counts the benchmark's own forked copy before exec: an upper bound.
long peak_of_whole_run(const Launch& launch) {
  ProgramSession child(launch);
  Exit ended = child.wait_exit(kStepMs, launch.argv[0]);
  if (ended.code != 0) {
    throw std::runtime_error(launch.argv[0] + " ended with code " + std::to_string(ended.code));
  }
  return ended.usage.ru_maxrss;
}

}  // namespace

void measure_peak_memory(const FirstFrames& in, Figures& figures) {
  std::vector<Column>& c = figures.columns;
  for (std::size_t b = 0; b < std::size(kBuildDirs); ++b) {
    const char* dir = kBuildDirs[b];
    c[b].first_peak_kib = peak_when_waiting(program_launch(dir, "D5.EXE"));
    c[b].peak_kib.push_back(*c[b].first_peak_kib);
    for (std::string_view program : {"DAZIDO.EXE", "D6.EXE", "D7.EXE"}) {
      c[b].peak_kib.push_back(peak_when_waiting(program_launch(dir, program)));
    }
    c[b].peak_kib.push_back(peak_when_waiting(program_launch(dir, "D5.EXE"), "16\r "));
    c[b].peak_kib.push_back(peak_of_whole_run(program_launch(dir, "D8.EXE")));
  }
  c[kPeerColumn].first_peak_kib = peak_when_waiting(launch_of({kNcursesPeer}));
  c[kWriterColumn].first_peak_kib = peak_when_waiting(frame_writer_launch(in.d5_frame));
  c[kTrueColumn].first_peak_kib = peak_of_whole_run(launch_of({kTrue}));
}

}  // namespace bench
